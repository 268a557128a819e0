(function () {
  function deepFreeze(value) {
    if (typeof value === 'object' && value !== null) {
      for (const name of Object.getOwnPropertyNames(value)) deepFreeze(value[name]);
      Object.freeze(value);
    }
    return value;
  }
  Object.defineProperty(window.__SHELL_INTERNALS__, '__SHELL_PATTERN__', {
    value: deepFreeze(__TEMPLATE_pattern__),
  });
})();
