// The measured loop of the bridge round-trip bench. It runs in the program's window, where
// calls go through the bridge's invoke, and in the bare program's, where it makes the same
// requests itself. `window.benchConfig` says what to measure; the figures go to report().
(function () {
  const config = window.benchConfig;
  const REFUSED = 'Command plugin:opener|open_url not allowed by ACL';

  // The bare program's side: the same requests on the wire, answered at once.
  const pending = new Map();
  window.bareAnswer = (id, value) => {
    const settle = pending.get(id);
    pending.delete(id);
    settle(value);
  };
  const nextId = () => crypto.getRandomValues(new Uint32Array(1))[0];
  function bareCall(cmd, payload) {
    const callback = nextId();
    const error = nextId();
    if (config.transport === 'scheme') {
      const headers = {
        'Content-Type': 'application/json', 'Shell-Callback': String(callback),
        'Shell-Error': String(error), 'Shell-Invoke-Key': 'k'.repeat(20),
      };
      return fetch('ipc://localhost/' + encodeURIComponent(cmd),
                   {method: 'POST', body: JSON.stringify(payload), headers})
        .then(response => response.json().then(value => {
          if (response.headers.get('Shell-Response') === 'ok') return value;
          throw value;
        }));
    }
    return new Promise((_, reject) => {
      pending.set(error, reject);
      const message = {
        cmd, callback, error, payload, options: {}, __SHELL_INVOKE_KEY__: 'k'.repeat(20),
      };
      window.webkit.messageHandlers.ipc.postMessage(error + ' ' + JSON.stringify(message));
    });
  }

  const host = '__SHELL_INTERNALS__' in window ? 'bridge' : 'bare';
  const invoke = host === 'bridge' ? window.__SHELL_INTERNALS__.invoke : bareCall;
  const commands = host === 'bridge'
    ? [{name: 'channel', cmd: 'plugin:__SHELL_CHANNEL__|fetch', payload: {},
        answer: 'missing channel id header'},
       {name: 'refused', cmd: 'plugin:opener|open_url', payload: {url: 'https://example.com/'},
        answer: REFUSED}].filter(command => config.commands.includes(command.name))
    : [{name: 'bare', cmd: 'plugin:opener|open_url', payload: {url: 'https://example.com/'},
        answer: REFUSED}];
  if (config.reverse) commands.reverse();

  let wrong = 0;
  const call = command => invoke(command.cmd, command.payload).then(
    () => { wrong += 1; },
    failure => { if (failure !== command.answer) wrong += 1; });

  async function sequential(command, count) {
    const times = new Float64Array(count);
    const first = performance.now();
    for (let i = 0; i < count; i += 1) {
      const start = performance.now();
      await call(command);
      times[i] = performance.now() - start;
    }
    const mean = (performance.now() - first) / count;
    times.sort();
    return {p50: times[Math.floor(count * 0.5)], p99: times[Math.floor(count * 0.99)], mean};
  }

  function throughput(command, count, inFlight) {
    if (count === 0) return Promise.resolve(null);
    return new Promise(resolve => {
      const start = performance.now();
      let started = 0;
      let done = 0;
      const next = () => {
        if (started === count) return;
        started += 1;
        call(command).then(() => {
          done += 1;
          if (done === count) resolve(count / ((performance.now() - start) / 1000));
          else next();
        });
      };
      for (let i = 0; i < inFlight; i += 1) next();
    });
  }

  addEventListener('load', async () => {
    const figures = {host, transport: config.transport, crossOriginIsolated, commands: {}};
    for (const command of commands) {
      for (let i = 0; i < config.warmup; i += 1) await call(command);
    }
    // The runner reads the programs' processor time from here to the figures.
    await report('measuring', {});
    for (const command of commands) {
      const latency = await sequential(command, config.sequential);
      const rate = await throughput(command, config.throughput, config.inFlight);
      figures.commands[command.name] = {...latency, throughput: rate};
    }
    figures.wrongAnswers = wrong;
    report('figures', figures);
  });
})();
//# sourceURL=bench/bridge_round_trip.js
