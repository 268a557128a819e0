// Hands link clicks that would open a new window (target "_blank", or Ctrl or Shift held) to
// the opener component, which opens them with the system.
(function () {
  const protocols = ['http:', 'https:', 'mailto:', 'tel:'];

  function anchorOf(event) {
    return event.composedPath().find(
      (entry) => entry instanceof Node && entry.nodeName.toUpperCase() === 'A'
    );
  }

  function parse(href) {
    try {
      return new URL(href);
    } catch (_) {
      return null;
    }
  }

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = anchorOf(event);
    if (!anchor || !anchor.href) return;
    if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    const url = parse(anchor.href);
    if (!url || !protocols.includes(url.protocol)) return;
    event.preventDefault();
    // Deliberately not awaited: a refusal concerns neither this script nor the page.
    window.__SHELL_INTERNALS__.invoke('plugin:opener|open_url', { url });
  });
})();
