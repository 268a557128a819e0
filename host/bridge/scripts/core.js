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
