window.__SHELL_INTERNALS__.invoke(__TEMPLATE_fetch_command__, null, {
  headers: { 'Shell-Channel-Id': __TEMPLATE_data_id__ },
})
  .then((response) => {
    // Over the message transport raw bytes arrive as an array of numbers.
    const message =
      __TEMPLATE_raw__ && !(response instanceof ArrayBuffer)
        ? new Uint8Array(response).buffer
        : response;
    window.__SHELL_INTERNALS__.runCallback(__TEMPLATE_channel_id__, {
      message,
      index: __TEMPLATE_index__,
    });
  })
  .catch(console.error);
