(function () {
  if (!('isShell' in window)) {
    Object.defineProperty(window, 'isShell', { value: true });
  }
  if (!('__SHELL_INTERNALS__' in window)) {
    const internals = {};
    Object.defineProperty(internals, 'plugins', { value: {} });
    Object.defineProperty(window, '__SHELL_INTERNALS__', { value: internals });
  }
})();
