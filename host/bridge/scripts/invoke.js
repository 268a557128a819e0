(function () {
  const invokeKey = __TEMPLATE_invoke_key__;
  const osName = __TEMPLATE_os_name__;
  const fetchChannelDataCommand = __TEMPLATE_fetch_channel_data_command__;
  const processIpcMessage = __TEMPLATE_process_ipc_message__;

  // Taken now, so that a page replacing them later cannot see or break the calls.
  const fetch = window.fetch.bind(window);
  const Headers = window.Headers;
  const messageTransport = window.ipc;

  // For these names calls with a body take the message transport (this host says "macos");
  // the channel-data fetch needs none, as it carries its id in a header.
  const schemeCarriesBodies = osName !== 'linux' && osName !== 'android';
  let schemeFailed = false;

  function schemeUrl(cmd) {
    const path = encodeURIComponent(cmd);
    return osName === 'windows' || osName === 'android'
      ? `http://ipc.localhost/${path}`
      : `ipc://localhost/${path}`;
  }

  function readBody(response) {
    const type = (response.headers.get('Content-Type') || '').split(',')[0];
    if (type === 'application/json') return response.json();
    if (type === 'text/plain') return response.text();
    return response.arrayBuffer();
  }

  function sendOverScheme(message) {
    const { cmd, callback, error, payload, options } = message;
    const { contentType, data } = processIpcMessage(payload);
    const headers = new Headers((options && options.headers) || {});
    headers.set('Content-Type', contentType);
    headers.set('Shell-Callback', String(callback));
    headers.set('Shell-Error', String(error));
    headers.set('Shell-Invoke-Key', invokeKey);
    // A fetch body cannot be an Array; its elements are the bytes.
    const body = Array.isArray(data) ? new Uint8Array(data) : data;
    fetch(schemeUrl(cmd), { method: 'POST', body, headers })
      .then((response) => {
        const id = response.headers.get('Shell-Response') === 'ok' ? callback : error;
        return readBody(response).then((value) => [id, value]);
      })
      .then(
        ([id, value]) => window.__SHELL_INTERNALS__.runCallback(id, value),
        (failure) => {
          console.warn(
            'The ipc scheme transport failed; the message transport is used from now on.',
            failure,
          );
          schemeFailed = true;
          send(message);
        },
      );
  }

  function sendOverMessageTransport(message) {
    const { cmd, callback, error, payload, options } = message;
    const { data } = processIpcMessage({
      cmd,
      callback,
      error,
      options: { ...options, customProtocolIpcBlocked: schemeFailed },
      payload,
      __SHELL_INVOKE_KEY__: invokeKey,
    });
    messageTransport.postMessage(data);
  }

  function send(message) {
    if (!schemeFailed && (schemeCarriesBodies || message.cmd === fetchChannelDataCommand)) {
      sendOverScheme(message);
    } else {
      sendOverMessageTransport(message);
    }
  }

  Object.defineProperty(window.__SHELL_INTERNALS__, 'postMessage', { value: send });
})();
