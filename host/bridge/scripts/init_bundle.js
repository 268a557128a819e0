__TEMPLATE_freeze_prototype__;
// The init bundle: the prototype freeze above (when the configuration asks for it), then the
// pattern, ipc, core and event-initialisation parts, in this order.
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
(function () {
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
(function () {
  const osName = __TEMPLATE_os_name__;
  const internals = window.__SHELL_INTERNALS__;
  const crypto = window.crypto;
  const setInterval = window.setInterval.bind(window);
  const clearInterval = window.clearInterval.bind(window);
  const callbacks = new Map();

  function define(name, value) {
    Object.defineProperty(internals, name, { value });
  }

  function convertFileSrc(filePath, protocol = 'asset') {
    const path = encodeURIComponent(filePath);
    return osName === 'windows' || osName === 'android'
      ? `http://${protocol}.localhost/${path}`
      : `${protocol}://localhost/${path}`;
  }

  function newCallbackId() {
    const value = new Uint32Array(1);
    do {
      crypto.getRandomValues(value);
    } while (callbacks.has(value[0]));
    return value[0];
  }

  function transformCallback(callback, once = false) {
    const id = newCallbackId();
    callbacks.set(id, (data) => {
      if (once) callbacks.delete(id);
      return callback && callback(data);
    });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function runCallback(id, data) {
    const callback = callbacks.get(id);
    if (callback) {
      callback(data);
      return;
    }
    console.warn(
      `Couldn't find callback id ${id}. The application may have been reloaded while a native ` +
        'operation was running.',
    );
  }

  // Calls wait here only when the ipc member is missing, i.e. the scripts ran out of order.
  const waiting = [];
  let poll = null;
  function whenIpcReady(send) {
    if ('ipc' in internals) {
      send();
      return;
    }
    waiting.push(send);
    if (poll !== null) return;
    poll = setInterval(() => {
      if (!('ipc' in internals)) return;
      clearInterval(poll);
      poll = null;
      for (const queued of waiting.splice(0)) queued();
    }, 50);
  }

  function invoke(cmd, payload = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = transformCallback((result) => {
        resolve(result);
        unregisterCallback(error);
      }, true);
      const error = transformCallback((failure) => {
        reject(failure);
        unregisterCallback(callback);
      }, true);
      whenIpcReady(() => internals.ipc({ cmd, callback, error, payload, options }));
    });
  }

  define('convertFileSrc', convertFileSrc);
  define('transformCallback', transformCallback);
  define('unregisterCallback', unregisterCallback);
  define('runCallback', runCallback);
  define('callbacks', callbacks);
  define('invoke', invoke);
})();
Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
  value: function (eventData, ids) {
    const table = window.__internal_unstable_listeners_object_id__;
    const listeners = table && table[eventData.event];
    if (!listeners) return;
    for (const id of ids) {
      const listener = listeners[id];
      if (listener) {
        eventData.id = id;
        window.__SHELL_INTERNALS__.runCallback(listener.handlerId, eventData);
      }
    }
  },
});
