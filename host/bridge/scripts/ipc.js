(function () {
  'use strict';
  const internals = window.__SHELL_INTERNALS__;
  function ipc(message) {
    const pattern = internals.__SHELL_PATTERN__.pattern;
    if (pattern === 'brownfield') {
      internals.postMessage(message);
      return;
    }
    console.error(`The bridge does not support the pattern "${pattern}"; the call was not sent.`);
  }
  Object.defineProperty(internals, 'ipc', { value: Object.freeze(ipc) });
})();
