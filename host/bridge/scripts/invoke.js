(function () {
  'use strict';
  // Only this function's own text holds the key, and nothing the page can reach refers to it.
  // Whatever carries the key is made here and handed only to built-ins taken below, while no
  // page script has run: a page may replace any global or prototype member later, or add
  // accessors to Object.prototype, so objects that hold the key have no prototype.
  const invokeKey = __TEMPLATE_invoke_key__;
  const osName = __TEMPLATE_os_name__;
  const fetchChannelDataCommand = __TEMPLATE_fetch_channel_data_command__;
  const serializer = __TEMPLATE_serializer__;

  const apply = Reflect.apply;
  const create = Object.create;
  const getter = (type, name) => Object.getOwnPropertyDescriptor(type.prototype, name).get;
  const fetch = window.fetch;
  const Headers = window.Headers;
  const String = window.String;
  const Uint8Array = window.Uint8Array;
  const isArray = Array.isArray;
  const encodeURIComponent = window.encodeURIComponent;
  const promiseThen = Promise.prototype.then;
  const headersForEach = Headers.prototype.forEach;
  const headersGet = Headers.prototype.get;
  const responseHeaders = getter(Response, 'headers');
  const responseJson = Response.prototype.json;
  const responseText = Response.prototype.text;
  const responseArrayBuffer = Response.prototype.arrayBuffer;
  const indexOf = String.prototype.indexOf;
  const slice = String.prototype.slice;
  const postToHandler = window.ipc.postMessage;
  const internals = window.__SHELL_INTERNALS__;
  const processIpcMessage = serializer.processIpcMessage;
  const toJson = serializer.toJson;
  const keyMember = '"__SHELL_INVOKE_KEY__":' + JSON.stringify(invokeKey);

  // Android's web view hands a custom scheme's handler no request body, and neither did
  // WebKitGTK before 2.40 (this host tells the page "macos"); the channel-data fetch needs
  // none, as it carries its id in a header.
  const schemeCarriesBodies = osName !== 'linux' && osName !== 'android';
  let schemeFailed = false;

  function then(promise, onFulfilled, onRejected) {
    return apply(promiseThen, promise, [onFulfilled, onRejected]);
  }

  function schemeUrl(cmd) {
    const path = encodeURIComponent(cmd);
    return osName === 'windows' || osName === 'android'
      ? `http://ipc.localhost/${path}`
      : `ipc://localhost/${path}`;
  }

  function responseHeader(response, name) {
    return apply(headersGet, apply(responseHeaders, response, []), [name]);
  }

  function readBody(response) {
    const value = responseHeader(response, 'Content-Type') || '';
    const comma = apply(indexOf, value, [',']);
    const type = comma < 0 ? value : apply(slice, value, [0, comma]);
    if (type === 'application/json') return apply(responseJson, response, []);
    if (type === 'text/plain') return apply(responseText, response, []);
    return apply(responseArrayBuffer, response, []);
  }

  // The bridge's own headers replace the caller's of the same name.
  function isBridgeHeader(name) {
    return (
      name === 'content-type' ||
      name === 'shell-callback' ||
      name === 'shell-error' ||
      name === 'shell-invoke-key'
    );
  }

  function sendOverScheme(message) {
    const { cmd, callback, error, payload, options } = message;
    const { contentType, data } = processIpcMessage(payload);
    const headers = create(null);
    const extra = options && options.headers;
    if (extra) {
      // Whatever form the caller used, as fetch reads it: names come out in lower case.
      apply(headersForEach, new Headers(extra), [
        (value, name) => {
          if (!isBridgeHeader(name)) headers[name] = value;
        },
      ]);
    }
    headers['Content-Type'] = contentType;
    headers['Shell-Callback'] = String(callback);
    headers['Shell-Error'] = String(error);
    headers['Shell-Invoke-Key'] = invokeKey;
    const init = create(null);
    init.method = 'POST';
    // A fetch body cannot be an Array; its elements are the bytes.
    init.body = isArray(data) ? new Uint8Array(data) : data;
    init.headers = headers;
    const fallBack = (failure) => {
      schemeFailed = true;
      send(message);
      // The page's own console, last: what it logs holds no secret, and the page may watch it.
      console.warn(
        'The ipc scheme transport failed; the message transport is used from now on.',
        failure,
      );
    };
    then(
      apply(fetch, window, [schemeUrl(cmd), init]),
      (response) => {
        const id = responseHeader(response, 'Shell-Response') === 'ok' ? callback : error;
        then(readBody(response), (value) => internals.runCallback(id, value), fallBack);
      },
      fallBack,
    );
  }

  // A member of the message's JSON text; none for a value without a JSON form.
  function member(name, value) {
    const json = toJson(value);
    return json === undefined ? '' : `"${name}":${json},`;
  }

  function sendOverMessageTransport(message) {
    const { cmd, callback, error, payload, options } = message;
    const copied = { ...options, customProtocolIpcBlocked: schemeFailed };
    postToHandler(
      '{' +
        member('cmd', cmd) +
        member('callback', callback) +
        member('error', error) +
        member('options', copied) +
        member('payload', payload) +
        keyMember +
        '}',
    );
  }

  function send(message) {
    if (!schemeFailed && (schemeCarriesBodies || message.cmd === fetchChannelDataCommand)) {
      sendOverScheme(message);
    } else {
      sendOverMessageTransport(message);
    }
  }

  Object.defineProperty(internals, 'postMessage', { value: send });
})();
