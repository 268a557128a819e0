// The bridge's page scripts in a bare JavaScript context with a fake window:
// fake transports (fetch, the script-message handler) and a fake document.
// Usage: node page_scripts_test.mjs <page_scripts_dump executable>
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import vm from 'node:vm';
import { readFileSync } from 'node:fs';

const dump = process.argv[2];
const scripts = JSON.parse(execFileSync(dump, { encoding: 'utf8' }));
const frozenScripts = JSON.parse(execFileSync(dump, ['freeze'], { encoding: 'utf8' }));
const KEY = 'Key.Of-Twenty:Chars!';

class FakeElement {
  constructor(attributes = {}) {
    this.attributes = attributes;
  }
  getAttribute(name) {
    return name in this.attributes ? this.attributes[name] : null;
  }
}

// A Response class of the page's own whose members are its own, as a browser's are.
function pageResponse() {
  class PageResponse extends Response {}
  for (const name of ['headers', 'json', 'text', 'arrayBuffer']) {
    Object.defineProperty(PageResponse.prototype, name,
      Object.getOwnPropertyDescriptor(Response.prototype, name));
  }
  return PageResponse;
}

function makePage({ init = scripts.init, respond } = {}) {
  const page = { posted: [], requests: [], warnings: [], errors: [], ids: [] };
  let nextId = 1000;
  const documentListeners = {};
  const sandbox = {
    console: {
      warn: (...args) => page.warnings.push(args),
      error: (...args) => page.errors.push(args),
      log() {},
    },
    fetch(url, options) {
      page.requests.push({ url, options });
      return respond ? respond(url, options) : new Promise(() => {});
    },
    // Classes of the page's own, so that what the page replaces stays in its realm.
    Headers: class extends Headers {},
    Response: pageResponse(),
    setInterval,
    clearInterval,
    crypto: {
      getRandomValues(array) {
        array[0] = page.ids.length > 0 ? page.ids.shift() : nextId++;
        return array;
      },
    },
    webkit: { messageHandlers: { ipc: { postMessage: (text) => page.posted.push(text) } } },
    document: {
      addEventListener(type, listener) {
        (documentListeners[type] ||= []).push(listener);
      },
    },
    Element: FakeElement,
  };
  const context = vm.createContext(sandbox);
  vm.runInContext('globalThis.window = globalThis;', context);
  for (const script of init) vm.runInContext(script, context);
  page.run = (code) => vm.runInContext(code, context);
  page.window = context;
  page.internals = page.run('window.__SHELL_INTERNALS__');
  page.dispatch = (type, event) => {
    for (const listener of documentListeners[type] || []) listener(event);
  };
  return page;
}

// Lets pending promise reactions and fetch continuations run.
const settle = () => new Promise((resolve) => setTimeout(resolve, 5));

function reply(body, headers) {
  return Promise.resolve(new Response(body, { status: 200, headers }));
}

test('globals and members are read-only, hidden and fixed', () => {
  const page = makePage();
  const attributes = JSON.parse(
    page.run(`(() => {
      const of = (object, name) => {
        const d = Object.getOwnPropertyDescriptor(object, name);
        return d ? [d.writable, d.enumerable, d.configurable] : 'missing';
      };
      const out = {};
      for (const name of ['isShell', 'ipc', '__SHELL_INTERNALS__',
                          '__SHELL_EVENT_PLUGIN_INTERNALS__',
                          '__internal_unstable_listeners_function_id__']) {
        out['window.' + name] = of(window, name);
      }
      for (const name of ['plugins', 'metadata', '__SHELL_PATTERN__', 'ipc', 'postMessage',
                          'convertFileSrc', 'transformCallback', 'unregisterCallback',
                          'runCallback', 'callbacks', 'invoke']) {
        out[name] = of(window.__SHELL_INTERNALS__, name);
      }
      return JSON.stringify(out);
    })()`),
  );
  for (const [name, value] of Object.entries(attributes)) {
    assert.deepEqual(value, [false, false, false], name);
  }
  assert.equal(page.run('isShell'), true);
  assert.equal(page.run('Object.isFrozen(window.ipc)'), true);
  assert.equal(page.run('Object.isFrozen(__SHELL_INTERNALS__.ipc)'), true);
  assert.equal(page.run('Object.isFrozen(__SHELL_INTERNALS__.__SHELL_PATTERN__)'), true);
  assert.equal(page.run('__SHELL_INTERNALS__.__SHELL_PATTERN__.pattern'), 'brownfield');
  assert.equal(
    page.run('JSON.stringify(__SHELL_INTERNALS__.metadata)'),
    '{"currentWindow":{"label":"main-window"},"currentWebview":{"label":"main"}}',
  );
  assert.equal(page.run('JSON.stringify(__SHELL_INTERNALS__.plugins.path)'),
    '{"sep":"/","delimiter":":"}');
  assert.equal(page.run('__SHELL_INTERNALS__.callbacks instanceof Map'), true);
  assert.equal(page.run("'__internal_unstable_listeners_object_id__' in window"), false);
});

test('the prototype freeze is present only when asked for', () => {
  assert.equal(makePage().run('Object.isFrozen(Object.prototype)'), false);
  const frozen = makePage({ init: frozenScripts.init });
  assert.equal(frozen.run('Object.isFrozen(Object.prototype)'), true);
  assert.equal(frozen.run('typeof __SHELL_INTERNALS__.invoke'), 'function');
});

test('every script names itself for error reports', () => {
  for (const script of scripts.init) {
    assert.match(script, /\n\/\/# sourceURL=host\/bridge\/scripts\/[a-z_]+\.js\n$/);
    assert.doesNotMatch(script, /__TEMPLATE_/);
  }
});

test('invoke posts to the ipc scheme and settles by Shell-Response', async () => {
  const json = { 'Content-Type': 'application/json' };
  const answers = [
    reply('{"value":1}', { ...json, 'Shell-Response': 'ok' }),
    reply('"Command x not found"', { ...json, 'Shell-Response': 'error' }),
    reply('failed to acquire webview reference', { 'Content-Type': 'text/plain' }),
    reply(new Uint8Array([1, 2, 3]),
      { 'Content-Type': 'application/octet-stream', 'Shell-Response': 'ok' }),
  ];
  const page = makePage({ respond: () => answers.shift() });

  const ok = page.internals.invoke('plugin:event|listen', undefined,
    { headers: { 'X-Extra': 'yes' } });
  const request = page.requests[0];
  assert.equal(request.url, 'ipc://localhost/plugin%3Aevent%7Clisten');
  assert.equal(request.options.method, 'POST');
  assert.equal(request.options.body, '{}');
  const headers = new Headers(request.options.headers);
  assert.equal(headers.get('Content-Type'), 'application/json');
  assert.equal(headers.get('Shell-Callback'), '1000');
  assert.equal(headers.get('Shell-Error'), '1001');
  assert.equal(headers.get('Shell-Invoke-Key'), KEY);
  assert.equal(headers.get('X-Extra'), 'yes');
  assert.deepEqual({ ...(await ok) }, { value: 1 });

  await assert.rejects(page.internals.invoke('x'), (e) => e === 'Command x not found');
  await assert.rejects(page.internals.invoke('y'),
    (e) => e === 'failed to acquire webview reference');
  const bytes = await page.internals.invoke('z');
  assert.deepEqual([...new Uint8Array(bytes)], [1, 2, 3]);
  assert.equal(page.internals.callbacks.size, 0);
  assert.equal(page.posted.length, 0);
});

test('caller headers in any form go along, and the bridge\'s own replace them', () => {
  const page = makePage();
  page.run(`
    const own = { 'shell-invoke-key': 'mine', 'CONTENT-TYPE': 'text/x', 'X-A': '1' };
    __SHELL_INTERNALS__.invoke('object', {}, { headers: own });
    __SHELL_INTERNALS__.invoke('pairs', {}, { headers: [['X-A', '1'], ['X-A', '2']] });
    __SHELL_INTERNALS__.invoke('headers', {}, { headers: new Headers({ 'X-A': '1' }) });
  `);
  const [object, pairs, headers] = page.requests.map((r) => r.options.headers);
  assert.deepEqual({ ...object }, {
    'x-a': '1', 'Content-Type': 'application/json', 'Shell-Callback': '1000',
    'Shell-Error': '1001', 'Shell-Invoke-Key': KEY,
  });
  assert.equal(Object.getPrototypeOf(object), null, 'nothing for the page to intercept');
  assert.equal(pairs['x-a'], '1, 2');
  assert.equal(headers['x-a'], '1');
});

test('a failed scheme request moves the document to the message transport', async () => {
  const page = makePage({ respond: () => Promise.reject(new TypeError('blocked')) });
  const first = page.internals.invoke('plugin:opener|open_url', { url: 'https://a/' },
    { headers: { 'X-Extra': 'yes' } });
  await settle();
  assert.equal(page.warnings.length, 1);
  assert.equal(page.posted.length, 1);
  const message = JSON.parse(page.posted[0]);
  assert.deepEqual(message, {
    cmd: 'plugin:opener|open_url',
    callback: 1000,
    error: 1001,
    options: { headers: { 'X-Extra': 'yes' }, customProtocolIpcBlocked: true },
    payload: { url: 'https://a/' },
    __SHELL_INVOKE_KEY__: KEY,
  });

  page.internals.invoke('second');
  assert.equal(page.requests.length, 1);
  assert.equal(page.posted.length, 2);
  assert.equal(JSON.parse(page.posted[1]).options.customProtocolIpcBlocked, true);

  page.run(
    '__SHELL_INTERNALS__.runCallback(1001, "Command plugin:opener|open_url not allowed by ACL")');
  await assert.rejects(first, (e) => e === 'Command plugin:opener|open_url not allowed by ACL');
});

test('the request serialiser', () => {
  const page = makePage();
  page.run(`
    __SHELL_INTERNALS__.invoke('json', {
      map: new Map([['a', 1]]),
      bytes: new Uint8Array([1, 2]),
      buffer: new Uint8Array([3]).buffer,
      custom: { __SHELL_TO_IPC_KEY__: () => 'converted' },
      nested: [{ keep: true }],
    });
    __SHELL_INTERNALS__.invoke('array', [1, 2, 300]);
    __SHELL_INTERNALS__.invoke('buffer', new Uint8Array([9, 8]).buffer);
    __SHELL_INTERNALS__.invoke('view', new DataView(new ArrayBuffer(2)));
  `);
  const [json, array, buffer, view] = page.requests.map((r) => r.options);
  assert.deepEqual(JSON.parse(json.body), {
    map: { a: 1 }, bytes: [1, 2], buffer: [3], custom: 'converted', nested: [{ keep: true }],
  });
  const type = (options) => new Headers(options.headers).get('Content-Type');
  assert.equal(type(json), 'application/json');
  assert.equal(type(array), 'application/octet-stream');
  assert.deepEqual([...array.body], [1, 2, 44]);
  assert.equal(type(buffer), 'application/octet-stream');
  assert.deepEqual([...new Uint8Array(buffer.body)], [9, 8]);
  assert.equal(type(view), 'application/octet-stream');
});

// The serialiser as embedded, and the same with its replacer on every call, as it was before
// it learned to skip the replacer where it changes nothing.
function serializers() {
  const source = readFileSync(
    new URL('../../../../host/bridge/scripts/serialize.js', import.meta.url), 'utf8');
  const fast = 'needsReplacer(value) ? stringify(value, replacer) : stringify(value)';
  assert.ok(source.includes(fast));
  const context = vm.createContext({});
  vm.runInContext('globalThis.window = globalThis;', context);
  return {
    context,
    toJson: vm.runInContext(source, context).toJson,
    alwaysReplaced: vm.runInContext(source.replace(fast, 'stringify(value, replacer)'), context)
      .toJson,
  };
}

const sameText = (serializer, value, label) => {
  const outcome = (toJson) => {
    try {
      return toJson(value);
    } catch (e) {
      return `throws ${e.name}`;
    }
  };
  assert.equal(outcome(serializer.toJson), outcome(serializer.alwaysReplaced), label);
};

test('the serialiser skips its replacer only where the text stays the same', () => {
  const serializer = serializers();
  const cases = vm.runInContext(`({
    primitives: [1, 'a', true, null, undefined, -0, NaN, 1e300],
    plain: { a: [1, { b: 'c' }], d: undefined, e: () => 1, [Symbol('s')]: 1 },
    mapDeep: [[{ x: new Map([['k', [new Map([[1, 2]])]]]) }]],
    bytesDeep: { a: { b: [new Uint8Array([1, 2])] } },
    bufferDeep: [{ b: new Uint8Array([3]).buffer }],
    converted: { a: [{ __SHELL_TO_IPC_KEY__: () => new Map([['z', 1]]) }] },
    inherited: { a: Object.create({ __SHELL_TO_IPC_KEY__: () => 'from the prototype' }) },
    date: { when: new Date(0) },
    toJsonGivesMap: { a: { toJSON: () => new Map([['m', 1]]) } },
    boxed: [new Number(3), new String('s'), new Boolean(false)],
    sparse: [1, , 3],
    shared: (() => { const o = { a: [1] }; return [o, o, { o }]; })(),
    cycle: (() => { const o = { a: [] }; o.a.push(o); return o; })(),
    bigint: { n: 1n },
    typed: { f: new Float32Array([1.5]), d: new DataView(new ArrayBuffer(1)) },
    getter: { get a() { return [new Map([['g', 1]])]; } },
  })`, serializer.context);
  for (const [label, value] of Object.entries(cases)) sameText(serializer, value, label);
  vm.runInContext("BigInt.prototype.toJSON = function () { return new Map([['b', 1]]); }",
    serializer.context);
  sameText(serializer, { n: [2n] }, 'BigInt with a toJSON');
  assert.equal(serializer.toJson(vm.runInContext('({ n: 3n })', serializer.context)),
    '{"n":{"b":1}}');
  vm.runInContext('Object.prototype.__SHELL_TO_IPC_KEY__ = () => "everywhere"',
    serializer.context);
  sameText(serializer, cases.plain, 'a converter on every object');
});

test('the serialiser gives the same text as with its replacer on random values', () => {
  const serializer = serializers();
  // A seeded generator in the page's realm, so that its classes are the page's.
  const values = vm.runInContext(`(() => {
    let seed = 12345;
    const next = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
    const make = (depth) => {
      switch (next(depth > 3 ? 5 : 11)) {
        case 0: return next(1000) - 500;
        case 1: return 'text' + next(10);
        case 2: return next(2) === 0;
        case 3: return null;
        case 4: return undefined;
        case 5: return new Map([[String(next(5)), make(depth + 1)]]);
        case 6: return new Uint8Array([next(256), next(256)]);
        case 7: {
          const converted = make(depth + 1);
          return { __SHELL_TO_IPC_KEY__: () => converted };
        }
        case 8: return new Date(next(100000));
        default: {
          const n = next(4);
          if (next(2) === 0) return Array.from({ length: n }, () => make(depth + 1));
          const o = {};
          for (let i = 0; i < n; ++i) o['k' + i] = make(depth + 1);
          return o;
        }
      }
    };
    return Array.from({ length: 2000 }, () => make(0));
  })()`, serializer.context);
  let replaced = 0;
  values.forEach((value, i) => {
    sameText(serializer, value, `value ${i}`);
    if (serializer.toJson(value) !== JSON.stringify(value)) ++replaced;
  });
  // Both kinds of value were met.
  assert.ok(replaced > 100 && replaced < 1900, String(replaced));
});

test('callbacks: once, unregistering, unknown ids, convertFileSrc', () => {
  const page = makePage();
  const seen = [];
  const id = page.internals.transformCallback((data) => {
    seen.push([data, page.internals.callbacks.has(id)]);
  }, true);
  page.internals.runCallback(id, 'x');
  assert.deepEqual(seen, [['x', false]]);
  page.internals.runCallback(id, 'again');
  assert.equal(seen.length, 1);
  assert.equal(page.warnings.length, 1);
  assert.match(page.warnings[0][0], new RegExp(`${id}.*reloaded`));

  const kept = page.internals.transformCallback(() => seen.push('kept'));
  page.internals.runCallback(kept);
  page.internals.runCallback(kept);
  assert.equal(seen.length, 3);
  page.internals.unregisterCallback(kept);
  assert.equal(page.internals.callbacks.has(kept), false);

  assert.equal(page.internals.convertFileSrc('/a b/c'), 'asset://localhost/%2Fa%20b%2Fc');
  assert.equal(page.internals.convertFileSrc('x|y', 'ipc'), 'ipc://localhost/x%7Cy');
});

test('events: listener table, delivery and unregisterListener', () => {
  const page = makePage();
  const events = page.window.__SHELL_EVENT_PLUGIN_INTERNALS__;
  events.unregisterListener('shell://resize', 5);

  page.ids.push(77);
  const received = [];
  const copy = (event) => JSON.parse(JSON.stringify(event));
  assert.equal(page.internals.transformCallback((event) => received.push(copy(event))), 77);
  page.run(scripts.listen);
  page.run(scripts.listen_proto);
  const entry = JSON.parse(page.run(`(() => {
    const table = window.__internal_unstable_listeners_object_id__;
    const d = Object.getOwnPropertyDescriptor(table['shell://resize'], '5');
    return JSON.stringify({ value: d.value, configurable: d.configurable,
      protoKey: Object.getPrototypeOf(table['__proto__']) === null,
      prototypeClean: !('6' in Object.prototype) });
  })()`));
  assert.deepEqual(entry, {
    value: { target: { kind: 'Window', label: 'main' }, handlerId: 77 },
    configurable: true,
    protoKey: true,
    prototypeClean: true,
  });

  assert.equal(page.run(scripts.holds_resize), true);
  assert.equal(page.run(scripts.holds_other_ids), false);
  assert.equal(page.run(scripts.holds_proto), true);
  assert.equal(makePage().run(scripts.holds_resize), false, 'a new document holds none');

  page.run(scripts.deliver);
  assert.deepEqual(received, [{ event: 'shell://resize', payload: { width: 3 }, id: 5 }]);
  page.run('__internal_unstable_listeners_function_id__({ event: "other", payload: 1 }, [5])');
  assert.equal(received.length, 1);

  assert.throws(() => events.unregisterListener('shell://resize', 9));
  events.unregisterListener('shell://resize', 5);
  assert.equal(page.internals.callbacks.has(77), false);
});

test('channel messages: inline, queued and the end', async () => {
  const page = makePage({
    respond: () => reply(new Uint8Array([7, 7]), {
      'Content-Type': 'application/octet-stream', 'Shell-Response': 'ok' }),
  });
  page.ids.push(77);
  const messages = [];
  page.internals.transformCallback((m) => messages.push(m));
  page.run(scripts.channel_json);
  page.run(scripts.channel_raw);
  page.run(scripts.channel_end);
  page.run(scripts.channel_queued_raw);
  await settle();

  assert.deepEqual({ ...messages[0], message: { ...messages[0].message } },
    { message: { a: 1 }, index: 0 });
  assert.deepEqual([...new Uint8Array(messages[1].message)], [1, 255]);
  assert.equal(messages[1].index, 1);
  assert.deepEqual({ ...messages[2] }, { end: true, index: 3 });
  assert.equal(page.requests[0].url, 'ipc://localhost/plugin%3A__SHELL_CHANNEL__%7Cfetch');
  assert.equal(new Headers(page.requests[0].options.headers).get('Shell-Channel-Id'), '4');
  assert.equal(page.requests[0].options.body, 'null');
  assert.deepEqual([...new Uint8Array(messages[3].message)], [7, 7]);
  assert.equal(messages[3].index, 2);
});

test('a queued raw message fetched over the fallback is still an ArrayBuffer', async () => {
  const page = makePage({ respond: () => Promise.reject(new TypeError('blocked')) });
  page.ids.push(77);
  const messages = [];
  page.internals.transformCallback((m) => messages.push(m));
  page.run(scripts.channel_queued_raw);
  await settle();
  const fetch = JSON.parse(page.posted[0]);
  assert.deepEqual(fetch.options.headers, { 'Shell-Channel-Id': '4' });
  page.run(`__SHELL_INTERNALS__.runCallback(${fetch.callback}, [5, 6])`);
  await settle();
  assert.equal(page.run('(m) => m instanceof ArrayBuffer')(messages[0].message), true);
  assert.deepEqual([...new Uint8Array(messages[0].message)], [5, 6]);
});

test('a large fallback reply goes through JSON.parse and keeps its value', () => {
  const page = makePage();
  page.ids.push(77);
  let value;
  page.internals.transformCallback((v) => { value = v; });
  assert.match(scripts.reply_large,
    /^window\.__SHELL_INTERNALS__\.runCallback\(77, JSON\.parse\('/);
  page.run(scripts.reply_large);
  assert.deepEqual([...value], scripts.large);
});

test('drag regions start dragging and toggle maximize on a still double click', () => {
  const page = makePage();
  const commands = () =>
    page.requests.map((r) => decodeURIComponent(r.url.slice('ipc://localhost/'.length)));
  const region = new FakeElement({ 'data-shell-drag-region': '' });
  const press = (target, detail, x = 5, y = 5) => ({
    button: 0, detail, target, screenX: x, screenY: y,
    preventDefault() { this.prevented = true; },
    stopPropagation() { this.stopped = true; },
  });

  const first = press(region, 1);
  page.dispatch('mousedown', first);
  assert.equal(first.prevented, true);
  assert.equal(first.stopped, true);
  assert.deepEqual(commands(), ['plugin:window|start_dragging']);

  const notRegions = [new FakeElement({ 'data-shell-drag-region': 'false' }), new FakeElement()];
  for (const target of notRegions) {
    const ignored = press(target, 1);
    page.dispatch('mousedown', ignored);
    assert.equal(ignored.prevented, undefined);
  }
  assert.equal(commands().length, 1);

  page.dispatch('mousedown', press(region, 2));
  page.dispatch('mouseup', press(region, 2));
  assert.deepEqual(commands().slice(1), ['plugin:window|internal_toggle_maximize']);

  page.dispatch('mousedown', press(region, 2));
  page.dispatch('mousemove', press(region, 0, 6, 5));
  page.dispatch('mouseup', press(region, 2, 6, 5));
  assert.equal(commands().length, 2);
});

test('window.print asks the web view command print', async () => {
  const page = makePage({
    respond: () => reply('"Command plugin:webview|print not allowed by ACL"', {
      'Content-Type': 'application/json', 'Shell-Response': 'error' }),
  });
  await assert.rejects(page.run('window.print()'), (e) => /print not allowed/.test(e));
  assert.equal(page.requests[0].url, 'ipc://localhost/plugin%3Awebview%7Cprint');
});

// A page that replaces, before its first call, every built-in the bridge could reach at call
// time, and records every text that passes through them.
const HOSTILE_PAGE = `(() => {
  const apply = Reflect.apply;
  const construct = Reflect.construct;
  const ownKeys = Reflect.ownKeys;
  const describe = Object.getOwnPropertyDescriptor;
  const define = Object.defineProperty;
  const seen = [];
  const scanned = new WeakSet();
  const weakAdd = WeakSet.prototype.add;
  const weakHas = WeakSet.prototype.has;
  let busy = false;
  function record(value, depth = 0) {
    if (typeof value === 'string') {
      seen[seen.length] = value;
      return;
    }
    if (value === null || (typeof value !== 'object' && typeof value !== 'function')) return;
    if (depth > 3 || apply(weakHas, scanned, [value])) return;
    apply(weakAdd, scanned, [value]);
    const keys = ownKeys(value);
    for (let i = 0; i < keys.length; i++) {
      if (typeof keys[i] === 'string') seen[seen.length] = keys[i];
      const property = describe(value, keys[i]);
      if (property && 'value' in property) record(property.value, depth + 1);
    }
  }
  function recording(original) {
    return function () {
      if (!busy) {
        busy = true;
        try {
          record(this);
          for (let i = 0; i < arguments.length; i++) record(arguments[i]);
        } finally {
          busy = false;
        }
      }
      return new.target ? construct(original, arguments, new.target)
                        : apply(original, this, arguments);
    };
  }
  const replaced = [];
  function replace(object, name) {
    const original = object[name];
    if (typeof original !== 'function') return;
    define(object, name, { value: recording(original), writable: true, configurable: true });
    replaced[replaced.length] = typeof name === 'symbol' ? name.description : name;
  }
  const everything = {
    window: ['fetch', 'Headers', 'Promise', 'String', 'Uint8Array', 'Uint32Array',
             'encodeURIComponent', 'setTimeout', 'setInterval'],
    'Headers.prototype': ['set', 'append', 'get', 'has', 'forEach', 'entries', 'keys', 'values'],
    'Response.prototype': ['json', 'text', 'arrayBuffer'],
    JSON: ['stringify', 'parse'],
    Object: ['defineProperty', 'create', 'fromEntries', 'keys', 'entries', 'assign', 'freeze',
             'getPrototypeOf', 'getOwnPropertyDescriptor'],
    Array: ['isArray', 'from', 'of'],
    'Array.prototype': ['push', 'splice', 'slice', 'map', 'forEach', 'join', 'some', 'values'],
    'ArrayBuffer': ['isView'],
    Reflect: ['apply', 'construct'],
    'Function.prototype': ['call', 'apply', 'bind'],
    'Promise.prototype': ['then', 'catch', 'finally'],
    'String.prototype': ['split', 'indexOf', 'slice', 'toLowerCase', 'concat', 'replace'],
    'Map.prototype': ['get', 'set', 'has', 'delete', 'entries', 'forEach'],
    console: ['warn', 'error', 'log'],
    crypto: ['getRandomValues'],
    'webkit.messageHandlers.ipc': ['postMessage'],
  };
  const targets = ownKeys(everything).map((path) => {
    let object = window;
    if (path !== 'window') for (const name of path.split('.')) object = object && object[name];
    return [object, everything[path]];
  });
  for (const [object, names] of targets) if (object) for (const name of names) replace(object, name);
  replace(Array.prototype, Symbol.iterator);
  replace(String.prototype, Symbol.iterator);
  // Accessors that objects of the bridge would meet on their way up the prototype chain.
  for (const name of ['Shell-Invoke-Key', 'Shell-Callback', 'Content-Type', '__SHELL_INVOKE_KEY__',
                      'headers', 'body', 'method', 'signal', 'mode', 'credentials', 'window',
                      'then', 'toJSON', 'cmd', 'payload', 'options', 'data', Symbol.iterator]) {
    define(Object.prototype, name, {
      configurable: true,
      get() { record(this); return undefined; },
      set(value) {
        record(this);
        record(value);
        define(this, name, { value, writable: true, enumerable: true, configurable: true });
      },
    });
  }
  window.hostile = { seen, replaced };
})()`;

// Every function the page can reach from the bridge's globals.
const REACHABLE_SOURCES = `(() => {
  const sources = [];
  const visited = new Set();
  const visit = (value, depth) => {
    if (value === null || (typeof value !== 'object' && typeof value !== 'function')) return;
    if (depth > 4 || visited.has(value)) return;
    visited.add(value);
    if (typeof value === 'function') sources.push(Function.prototype.toString.call(value));
    for (const name of Reflect.ownKeys(value)) {
      const property = Object.getOwnPropertyDescriptor(value, name);
      for (const part of ['value', 'get', 'set']) if (property[part]) visit(property[part], depth + 1);
    }
    if (value instanceof Map) for (const entry of value.values()) visit(entry, depth + 1);
  };
  for (const name of ['__SHELL_INTERNALS__', 'ipc', '__SHELL_EVENT_PLUGIN_INTERNALS__',
                      '__internal_unstable_listeners_function_id__', 'print']) {
    visit(window[name], 0);
  }
  return sources;
})()`;

test('a page that replaced the built-ins first sees no invoke key, and calls still work',
  async () => {
    const json = { 'Content-Type': 'application/json' };
    let schemeUp = true;
    const page = makePage({
      respond: () => (schemeUp
        ? reply('{"value":1}', { ...json, 'Shell-Response': 'ok' })
        : Promise.reject(new TypeError('blocked'))),
    });
    // Values made with the page's own constructors before it replaced them.
    page.run(`window.payloads = {
      json: { event: 'e', bytes: new Uint8Array([1, 2]), map: new Map([['a', 1]]) },
      raw: new Uint8Array([5, 6]),
    }`);
    page.run(HOSTILE_PAGE);
    const { seen, replaced } = page.window.hostile;
    assert.ok(replaced.length > 60, replaced.join());

    const sent = page.run(`__SHELL_INTERNALS__.invoke('plugin:event|emit', payloads.json,
      { headers: { 'X-Extra': 'yes', 'shell-invoke-key': 'page', 'Shell-Callback': '7' } })`);
    assert.deepEqual({ ...(await sent) }, { value: 1 });
    await page.run('__SHELL_INTERNALS__.invoke("raw", payloads.raw)');
    const [request, raw] = page.requests;
    const headers = new Headers(request.options.headers);
    assert.equal(headers.get('Shell-Invoke-Key'), KEY);
    assert.equal(headers.get('Shell-Callback'), '1000');
    assert.equal(headers.get('X-Extra'), 'yes');
    assert.deepEqual(JSON.parse(request.options.body),
      { event: 'e', bytes: [1, 2], map: { a: 1 } });
    assert.deepEqual([...raw.options.body], [5, 6]);

    schemeUp = false;
    const fallback = page.run(`__SHELL_INTERNALS__.invoke('plugin:opener|open_url',
      { url: 'https://a/' }, { headers: { 'X-Extra': 'yes' } })`);
    await settle();
    assert.equal(page.posted.length, 1);
    const message = JSON.parse(page.posted[0]);
    assert.equal(message.__SHELL_INVOKE_KEY__, KEY);
    assert.deepEqual(message.options, { headers: { 'X-Extra': 'yes' }, customProtocolIpcBlocked: true });
    page.run(`__SHELL_INTERNALS__.runCallback(${message.callback}, 'done')`);
    assert.equal(await fallback, 'done');

    assert.ok(seen.length > 0, 'the replaced built-ins saw the page itself');
    // Arrays of the page's realm, copied into this one.
    assert.deepEqual(Array.from(seen).filter((text) => text.includes(KEY)), []);
    const sources = Array.from(page.run(REACHABLE_SOURCES));
    assert.ok(sources.length > 10, `${sources.length} functions`);
    assert.deepEqual(sources.filter((source) => source.includes(KEY)), []);
  });
