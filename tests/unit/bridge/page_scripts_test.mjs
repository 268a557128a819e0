// The bridge's page scripts in a bare JavaScript context with a fake window:
// fake transports (fetch, the script-message handler) and a fake document.
// Usage: node page_scripts_test.mjs <page_scripts_dump executable>
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import vm from 'node:vm';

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
    Headers,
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
  const headers = request.options.headers;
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
  assert.equal(array.headers.get('Content-Type'), 'application/octet-stream');
  assert.deepEqual([...array.body], [1, 2, 44]);
  assert.equal(buffer.headers.get('Content-Type'), 'application/octet-stream');
  assert.deepEqual([...new Uint8Array(buffer.body)], [9, 8]);
  assert.equal(view.headers.get('Content-Type'), 'application/octet-stream');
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
  assert.equal(page.requests[0].options.headers.get('Shell-Channel-Id'), '4');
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
