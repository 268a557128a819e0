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
(function () {
  'use strict';
  const osName = __TEMPLATE_os_name__;
  const internals = window.__SHELL_INTERNALS__;
  // Taken now, so that a page replacing them later cannot break the calls.
  const apply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const Map = window.Map;
  const Promise = window.Promise;
  const Uint32Array = window.Uint32Array;
  const encodeURIComponent = window.encodeURIComponent;
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapHas = Map.prototype.has;
  const mapDelete = Map.prototype.delete;
  const crypto = window.crypto;
  const getRandomValues = crypto.getRandomValues;
  const setInterval = window.setInterval;
  const clearInterval = window.clearInterval;
  const callbacks = new Map();

  function define(name, value) {
    defineProperty(internals, name, { value });
  }

  function convertFileSrc(filePath, protocol = 'asset') {
    const path = encodeURIComponent(filePath);
    return osName === 'windows' || osName === 'android'
      ? `http://${protocol}.localhost/${path}`
      : `${protocol}://localhost/${path}`;
  }

  // One array for every id: each is read as soon as it is drawn.
  const drawn = new Uint32Array(1);
  function newCallbackId() {
    do {
      apply(getRandomValues, crypto, [drawn]);
    } while (apply(mapHas, callbacks, [drawn[0]]));
    return drawn[0];
  }

  function transformCallback(callback, once = false) {
    const id = newCallbackId();
    apply(mapSet, callbacks, [
      id,
      (data) => {
        if (once) apply(mapDelete, callbacks, [id]);
        return callback && callback(data);
      },
    ]);
    return id;
  }

  function unregisterCallback(id) {
    apply(mapDelete, callbacks, [id]);
  }

  function runCallback(id, data) {
    const callback = apply(mapGet, callbacks, [id]);
    if (callback) {
      callback(data);
      return;
    }
    // The page's own console: the warning holds no secret, and the page may watch it.
    console.warn(
      `Couldn't find callback id ${id}. The application may have been reloaded while a native ` +
        'operation was running.',
    );
  }

  // Calls wait here only when the ipc member is missing, i.e. the scripts ran out of order.
  const waiting = [];
  let poll = null;
  function sendWhenIpcReady(message) {
    if ('ipc' in internals) {
      internals.ipc(message);
      return;
    }
    waiting[waiting.length] = message;
    if (poll !== null) return;
    poll = apply(setInterval, window, [
      () => {
        if (!('ipc' in internals)) return;
        apply(clearInterval, window, [poll]);
        poll = null;
        const queued = waiting.length;
        for (let i = 0; i < queued; i++) internals.ipc(waiting[i]);
        waiting.length = 0;
      },
      50,
    ]);
  }

  // Registers its two callbacks itself, without transformCallback's wrappers: whichever runs
  // first removes both.
  function invoke(cmd, payload = {}, options) {
    return new Promise((resolve, reject) => {
      const settle = () => {
        apply(mapDelete, callbacks, [callback]);
        apply(mapDelete, callbacks, [error]);
      };
      const callback = newCallbackId();
      apply(mapSet, callbacks, [
        callback,
        (result) => {
          settle();
          resolve(result);
        },
      ]);
      const error = newCallbackId();
      apply(mapSet, callbacks, [
        error,
        (failure) => {
          settle();
          reject(failure);
        },
      ]);
      sendWhenIpcReady({ cmd, callback, error, payload, options });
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
    'use strict';
    const table = window.__internal_unstable_listeners_object_id__;
    const listeners = table && table[eventData.event];
    if (!listeners) return;
    // By index: a page may have replaced the array iterator.
    for (let i = 0; i < ids.length; i++) {
      const id = ids[i];
      const listener = listeners[id];
      if (listener) {
        eventData.id = id;
        window.__SHELL_INTERNALS__.runCallback(listener.handlerId, eventData);
      }
    }
  },
});
