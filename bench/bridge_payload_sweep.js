// The measured loop of the bridge payload sweep. In the program's window the calls go
// through the bridge's invoke; in the bare program's (bare_bridge --sweep) the page sends the
// same requests itself. `window.benchConfig` says what to measure; the figures go to report().
//   invoke-raw   a Uint8Array of the size, to a command the permission set refuses
//   invoke-json  a JSON object of the size, to the same command
//   reply-json   the echo command (the test host's plugin:load|probe) with a JSON array of the
//                size as its value: the reply carries the array back
(function () {
  const config = window.benchConfig;
  const REFUSED = 'Command plugin:opener|open_url not allowed by ACL';
  const KEY = 'k'.repeat(20);
  const REFUSED_CMD = 'plugin:opener|open_url';
  const ECHO_CMD = 'plugin:load|probe';

  // A JSON array of strings whose text is exactly `size` bytes (at least 64).
  function arrayOfSize(size) {
    const count = Math.max(1, Math.floor((size - 1) / 63));
    const items = [];
    for (let i = 0; i < count; i += 1) items.push(String(i % 10).repeat(60));
    items[count - 1] += 'x'.repeat(size - (63 * count + 1));
    return items;
  }

  // The bare program's side: the same requests on the wire, answered at once.
  const pending = new Map();
  window.bareAnswer = (id, value) => {
    const settle = pending.get(id);
    pending.delete(id);
    settle(value);
  };
  const nextId = () => crypto.getRandomValues(new Uint32Array(1))[0];
  // The bridge's serialiser: byte arrays become arrays of numbers in a message's JSON.
  const replacer = (key, value) => (value instanceof Uint8Array ? Array.from(value) : value);

  function bareCall(cmd, payload) {
    const callback = nextId();
    const error = nextId();
    const echo = cmd === ECHO_CMD;
    if (config.transport === 'scheme') {
      const raw = payload instanceof Uint8Array;
      const headers = {
        'Content-Type': raw ? 'application/octet-stream' : 'application/json',
        'Shell-Callback': String(callback), 'Shell-Error': String(error),
        'Shell-Invoke-Key': KEY,
      };
      return fetch('ipc://localhost/' + encodeURIComponent(cmd),
                   {method: 'POST', body: raw ? payload : JSON.stringify(payload), headers})
        .then(response => response.json().then(value => {
          if (response.headers.get('Shell-Response') === 'ok') return echo ? value.value : value;
          throw value;
        }));
    }
    return new Promise((resolve, reject) => {
      const message = {
        cmd, callback, error, payload, options: {customProtocolIpcBlocked: true},
        __SHELL_INVOKE_KEY__: KEY,
      };
      const text = JSON.stringify(message, replacer);
      if (echo) {
        pending.set(callback, value => resolve(value.payload.value));
        window.webkit.messageHandlers.ipc.postMessage(callback + ' e ' + text);
      } else {
        pending.set(error, reject);
        window.webkit.messageHandlers.ipc.postMessage(error + ' ' + text);
      }
    });
  }

  const host = '__SHELL_INTERNALS__' in window ? 'bridge' : 'bare';
  const invoke = host === 'bridge' ? window.__SHELL_INTERNALS__.invoke : bareCall;

  let wrong = 0;
  const CASES = {
    'invoke-raw': size => ({
      cmd: REFUSED_CMD, payload: new Uint8Array(size).fill(7),
      check: (ok, value) => !ok && value === REFUSED,
    }),
    'invoke-json': size => ({
      // {"data":[...]} is 11 bytes around the array.
      cmd: REFUSED_CMD, payload: {data: arrayOfSize(size - 11)},
      check: (ok, value) => !ok && value === REFUSED,
    }),
    'reply-json': size => {
      const value = arrayOfSize(size);
      return {
        cmd: ECHO_CMD, payload: {value},
        check: (ok, answer) => ok && Array.isArray(answer) && answer.length === value.length &&
          answer[answer.length - 1] === value[value.length - 1],
      };
    },
  };

  function call(call) {
    return invoke(call.cmd, call.payload).then(
      value => { if (!call.check(true, value)) wrong += 1; },
      failure => { if (!call.check(false, failure)) wrong += 1; });
  }

  // Sequential calls of one size; the payload is made once, outside the timed calls.
  async function measure(kind, size) {
    const prepared = CASES[kind](size);
    const calls = Math.min(config.maxCalls,
                           Math.max(config.minCalls, Math.round(config.budget / size)));
    for (let i = 0; i < 2; i += 1) await call(prepared);
    const times = [];
    for (let i = 0; i < calls; i += 1) {
      const start = performance.now();
      await call(prepared);
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return {calls, median_ms: times[Math.floor(calls / 2)], min_ms: times[0]};
  }

  addEventListener('load', async () => {
    const figures = {host, transport: config.transport, crossOriginIsolated, cases: {}};
    const warm = CASES['invoke-json'](1024);
    for (let i = 0; i < config.warmup; i += 1) await call(warm);
    for (const [kind, sizes] of Object.entries(config.cases)) {
      figures.cases[kind] = {};
      for (const size of sizes) figures.cases[kind][size] = await measure(kind, size);
    }
    figures.wrongAnswers = wrong;
    report('figures', figures);
  });
})();
//# sourceURL=bench/bridge_payload_sweep.js
