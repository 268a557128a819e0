(function () {
  function isDragRegion(target) {
    if (!(target instanceof Element)) return false;
    const value = target.getAttribute('data-shell-drag-region');
    return value !== null && value !== 'false';
  }

  // Where the second press of a double click happened, until the pointer moves.
  let doubleClickAt = null;

  document.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || !isDragRegion(event.target)) return;
    if (event.detail === 1) {
      doubleClickAt = null;
      event.preventDefault();
      event.stopPropagation();
      window.__SHELL_INTERNALS__.invoke('plugin:window|start_dragging');
    } else if (event.detail === 2) {
      doubleClickAt = { x: event.screenX, y: event.screenY };
    }
  });

  document.addEventListener('mousemove', (event) => {
    if (doubleClickAt && (event.screenX !== doubleClickAt.x || event.screenY !== doubleClickAt.y)) {
      doubleClickAt = null;
    }
  });

  document.addEventListener('mouseup', (event) => {
    const pressedAt = doubleClickAt;
    doubleClickAt = null;
    if (event.button !== 0 || event.detail !== 2 || !pressedAt || !isDragRegion(event.target)) {
      return;
    }
    if (event.screenX === pressedAt.x && event.screenY === pressedAt.y) {
      window.__SHELL_INTERNALS__.invoke('plugin:window|internal_toggle_maximize');
    }
  });
})();
