// The web view's script-message handler "ipc", as the frozen window.ipc. The handler and its
// method are taken now, before any page script runs: messages carry the invoke key.
(function () {
  'use strict';
  const apply = Reflect.apply;
  const handler = window.webkit.messageHandlers.ipc;
  const post = handler.postMessage;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage(message) {
        apply(post, handler, [message]);
      },
    }),
  });
})();
