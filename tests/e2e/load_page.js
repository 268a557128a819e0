// The page side of the load tests: each phase runs when the test asks for it and reports its
// figures.
const shell = window.__SHELL_INTERNALS__;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A second reply for a callback that already ran finds no callback and only warns; a failed
// scheme request makes the page fall back to the message transport, also with a warning.
const warnings = { duplicates: 0, fallbacks: 0 };
const warn = console.warn.bind(console);
console.warn = (...args) => {
  const text = String(args[0]);
  if (text.startsWith("Couldn't find callback id")) warnings.duplicates++;
  if (text.startsWith('The ipc scheme transport failed')) warnings.fallbacks++;
  warn(...args);
};

// Runs call(i) for every i below total with at most inFlight calls pending at once.
async function pool(total, inFlight, call) {
  let next = 0;
  const worker = async () => {
    while (next < total) await call(next++);
  };
  await Promise.all(Array.from({ length: inFlight }, worker));
}

// The call number i over a transport, and how it must settle. On this platform the page sends
// commands over the message transport and the channel-data fetch over the ipc scheme.
function callFor(transport, i) {
  if (transport === 'scheme') {
    if (i % 5 === 4) {
      return ['plugin:__SHELL_CHANNEL__|fetch', null, {}, { error: 'missing channel id header' }];
    }
    const headers = { 'Shell-Channel-Id': String(4000000000 + i) };
    return ['plugin:__SHELL_CHANNEL__|fetch', null, { headers }, { error: 'data not found' }];
  }
  switch (i % 3) {
    case 0:
      return ['plugin:load|probe', { value: i }, undefined, { value: i }];
    case 1:
      return [
        'plugin:opener|open_url',
        { url: 'https://example.com/' },
        undefined,
        { error: 'Command plugin:opener|open_url not allowed by ACL' },
      ];
    default:
      return ['no_such_command', {}, undefined, { error: 'Command no_such_command not found' }];
  }
}

async function invokeLoad(transport, total, inFlight) {
  warnings.duplicates = 0;
  warnings.fallbacks = 0;
  const settled = new Uint8Array(total);
  const wrong = [];
  const started = performance.now();
  await pool(total, inFlight, async (i) => {
    const [cmd, payload, options, want] = callFor(transport, i);
    let outcome;
    try {
      outcome = { value: await shell.invoke(cmd, payload, options) };
    } catch (error) {
      outcome = { error };
    }
    settled[i]++;
    if (JSON.stringify(outcome) !== JSON.stringify(want) && wrong.length < 5) {
      wrong.push({ i, outcome, want });
    }
  });
  const seconds = (performance.now() - started) / 1000;
  await sleep(1000);
  return {
    transport,
    calls: total,
    inFlight,
    settled: settled.filter((n) => n === 1).length,
    lost: settled.filter((n) => n === 0).length,
    duplicated: warnings.duplicates,
    wrong,
    fallbacks: warnings.fallbacks,
    seconds,
  };
}

// Sizes on both sides of the inline limits: JSON up to 8191 bytes, raw bytes up to 1023.
const CHANNEL_SIZES = [
  [false, 16], [false, 8190], [false, 8191], [false, 8192], [false, 8193], [false, 40000],
  [true, 16], [true, 1022], [true, 1023], [true, 1024], [true, 1025], [true, 6000],
];

function channelMessageIsRight(i, message) {
  const [raw, size] = CHANNEL_SIZES[i % CHANNEL_SIZES.length];
  if (raw) {
    return message instanceof ArrayBuffer && message.byteLength === size &&
      new DataView(message).getUint32(0, true) === i;
  }
  return typeof message === 'string' && message.length === size - 2 &&
    message.startsWith(`${i}:`);
}

async function channelLoad(total) {
  const messages = Array.from({ length: total }, (_, i) => {
    const [raw, size] = CHANNEL_SIZES[i % CHANNEL_SIZES.length];
    return { raw, size };
  });
  const arrivals = new Uint8Array(total);
  const waiting = new Map();
  let delivered = 0;
  let arrivedOutOfOrder = 0;
  let highest = -1;
  let bad = 0;
  let end = null;
  let finish;
  const finished = new Promise((resolve) => { finish = resolve; });
  // Like a page's channel object: messages are handed on in index order, whatever order the
  // fetched ones come back in.
  const id = shell.transformCallback((data) => {
    if (data.end) {
      end = data.index;
    } else {
      arrivals[data.index]++;
      if (data.index < highest) arrivedOutOfOrder++;
      highest = Math.max(highest, data.index);
      waiting.set(data.index, data.message);
      while (waiting.has(delivered)) {
        if (!channelMessageIsRight(delivered, waiting.get(delivered))) bad++;
        waiting.delete(delivered);
        delivered++;
      }
    }
    if (end !== null && delivered >= end) finish();
  });
  const started = performance.now();
  const sent = await shell.invoke('plugin:load|stream', { channel: `__CHANNEL__:${id}`, messages });
  await Promise.race([finished, sleep(120000)]);
  const seconds = (performance.now() - started) / 1000;
  await sleep(1000);
  return {
    sent,
    received: arrivals.filter((n) => n >= 1).length,
    lost: arrivals.filter((n) => n === 0).length,
    duplicated: arrivals.filter((n) => n > 1).length,
    deliveredInOrder: delivered,
    arrivedOutOfOrder,
    bad,
    end,
    leftovers: await shell.invoke('plugin:load|leftovers'),
    seconds,
  };
}

const TARGETS = [
  { kind: 'Any' }, { kind: 'Window', label: 'main' }, { kind: 'WebviewWindow', label: 'main' },
  { kind: 'AnyLabel', label: 'main' }, { kind: 'Webview', label: 'main' }, { kind: 'App' },
];

async function stormLoad(listenerCount, events) {
  const listeners = [];
  for (let l = 0; l < listenerCount; l++) {
    const listener = { count: 0, next: 0, disorder: 0 };
    listeners.push(listener);
    const handler = shell.transformCallback((event) => {
      if (event.payload.i !== listener.next) listener.disorder++;
      listener.next = event.payload.i + 1;
      listener.count++;
    });
    const target = TARGETS[l % TARGETS.length];
    await shell.invoke('plugin:event|listen', { event: 'storm', target, handler });
  }
  const started = performance.now();
  await shell.invoke('plugin:load|storm', { event: 'storm', count: events });
  const total = () => listeners.reduce((sum, l) => sum + l.count, 0);
  const deadline = performance.now() + 120000;
  while (total() < listenerCount * events && performance.now() < deadline) await sleep(50);
  const seconds = (performance.now() - started) / 1000;
  await sleep(1000);
  return {
    listeners: listenerCount,
    events,
    expected: listenerCount * events,
    delivered: total(),
    short: listeners.filter((l) => l.count < events).length,
    over: listeners.filter((l) => l.count > events).length,
    disorder: listeners.reduce((sum, l) => sum + l.disorder, 0),
    seconds,
  };
}

// Each phase at `scale` times its full size (the sanitizer build runs a tenth).
const PHASES = {
  // A smaller run of each kind first: the engine's heaps and our pools reach their working
  // size, so that what the full run leaves behind can be told from what it needs.
  warm: async (scale) => [
    await invokeLoad('message', 2500 * scale, 256),
    await invokeLoad('scheme', 2500 * scale, 256),
    await channelLoad(240 * scale),
  ],
  message: (scale) => invokeLoad('message', 10000 * scale, 256),
  scheme: (scale) => invokeLoad('scheme', 10000 * scale, 256),
  channel: (scale) => channelLoad(1000 * scale),
  storm: (scale) => stormLoad(60, 500 * scale),
};

// The test publishes /phase/<n> ({phase, scale}) when phase n may start; until then the page
// asks again.
async function nextPhase(n) {
  for (;;) {
    const response = await fetch(`/phase/${n}`);
    if (response.ok) return response.json();
    await sleep(100);
  }
}

addEventListener('load', async () => {
  for (let n = 0; ; n++) {
    const { phase, scale } = await nextPhase(n);
    if (!(phase in PHASES)) return;
    await report(phase, await PHASES[phase](scale));
  }
});
