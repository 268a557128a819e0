"""A page that replaces the built-ins before it uses the bridge, in the real engine: the bridge
keeps working, and nothing the page replaced ever sees the invoke key, so the page cannot forge
a call."""

import json
import unittest

from harness.app import App, test_host
from harness.service import Response, Service, page
from harness.timing import SLOWDOWN

# Tries calls with every candidate key over both transports (with the built-ins it kept), and
# resolves to how many were answered, once every fetch has settled and the `expected` answers
# have come (a message is answered through its callback, or never), or after 1.5 s of the test
# build's time. The page-side callbacks and fetches it uses are the engine's own.
FORGE = """
window.forge = async (keys, kept, expected = 0) => {
  let answered = 0;
  const handler = window.webkit.messageHandlers.ipc;
  const tries = [];
  for (const key of keys) {
    const callback = __SHELL_INTERNALS__.transformCallback(() => { answered++; }, true);
    const error = __SHELL_INTERNALS__.transformCallback(() => { answered++; }, true);
    kept.apply(kept.post, handler, [kept.stringify({
      cmd: 'plugin:key|own', callback, error, payload: {}, options: {},
      __SHELL_INVOKE_KEY__: key,
    })]);
    const sent = kept.apply(kept.fetch, window, ['ipc://localhost/plugin%3Akey%7Cown', {
      method: 'POST', body: '{}',
      headers: {'Content-Type': 'application/json', 'Shell-Invoke-Key': key,
                'Shell-Callback': '1', 'Shell-Error': '2'},
    }]);
    tries.push(kept.apply(kept.then, sent, [
      (response) => { if (response.headers.get('Shell-Response')) answered++; }, () => {}]));
  }
  let fetched = false;
  kept.apply(kept.then, kept.all(tries), [() => { fetched = true; }]);
  for (let waited = 0; (!fetched || answered < expected) && waited < 1500 * __SLOWDOWN__;
       waited += 20) {
    await new kept.Promise((resolve) => kept.setTimeout(resolve, 20));
  }
  return answered;
};
""".replace("__SLOWDOWN__", str(SLOWDOWN))

# Runs first in the page's head, before anything uses the bridge.
HOSTILE = """<script>
(() => {
  const apply = Reflect.apply;
  const construct = Reflect.construct;
  const ownKeys = Reflect.ownKeys;
  const describe = Object.getOwnPropertyDescriptor;
  const define = Object.defineProperty;
  const prototypeOf = Object.getPrototypeOf;
  const sourceOf = Function.prototype.toString;
  const headersForEach = Headers.prototype.forEach;
  const isHeaders = (value) => value instanceof Headers;
  const seen = new Set();
  const addSeen = Set.prototype.add;
  const scanned = new WeakSet();
  const weakAdd = WeakSet.prototype.add;
  const weakHas = WeakSet.prototype.has;
  const handler = window.webkit.messageHandlers.ipc;
  window.kept = {
    apply, stringify: JSON.stringify, fetch: window.fetch, then: Promise.prototype.then,
    post: handler.postMessage, Promise, all: Promise.all.bind(Promise),
    setTimeout: window.setTimeout.bind(window),
  };
  // Values of the page's, made before it replaced the constructors.
  window.payloads = {
    json: {url: 'https://example.com/', map: new Map([['a', 1]]), bytes: new Uint8Array([1, 2]),
           buffer: new Uint8Array([3]).buffer, own: {__SHELL_TO_IPC_KEY__: () => 'converted'}},
    bytes: new Uint8Array([0, 255]),
  };
  let quiet = false;
  let busy = false;

  function record(value, depth) {
    if (typeof value === 'string') {
      if (value.length >= 20) apply(addSeen, seen, [value]);
      return;
    }
    if (value === null || (typeof value !== 'object' && typeof value !== 'function')) return;
    if (depth > 3 || apply(weakHas, scanned, [value])) return;
    apply(weakAdd, scanned, [value]);
    if (isHeaders(value)) {
      apply(headersForEach, value, [(v, name) => { record(v, 9); record(name, 9); }]);
    }
    if (typeof value === 'function') record(apply(sourceOf, value, []), 9);
    const keys = ownKeys(value);
    for (let i = 0; i < keys.length; i++) {
      if (typeof keys[i] === 'string') record(keys[i], 9);
      let property;
      try {
        property = describe(value, keys[i]);
      } catch (e) {
        continue;
      }
      if (property && 'value' in property) record(property.value, depth + 1);
    }
  }
  // Up the stack from a replaced built-in: callers, their sources and their arguments.
  function recordCallers(wrapper) {
    let caller;
    try {
      caller = wrapper.caller;
      for (let i = 0; caller && i < 8; i++) {
        record(caller, 0);
        try { record(caller.arguments, 0); } catch (e) {}
        caller = caller.caller;
      }
    } catch (e) {}
  }
  function observe(self, args, wrapper) {
    if (quiet || busy) return;
    busy = true;
    try {
      record(self, 0);
      for (let i = 0; i < args.length; i++) record(args[i], 0);
      recordCallers(wrapper);
    } finally {
      busy = false;
    }
  }
  function recording(original) {
    const wrapper = function () {
      observe(this, arguments, wrapper);
      return new.target ? construct(original, arguments, new.target)
                        : apply(original, this, arguments);
    };
    return wrapper;
  }

  const replaced = [];
  const label = (name) => typeof name === 'symbol' ? name.description : name;
  function replace(object, name) {
    let holder = object;
    let property;
    while (holder && !(property = describe(holder, name))) holder = prototypeOf(holder);
    if (!property) return;
    if (typeof property.value === 'function') {
      define(object, name, {value: recording(property.value), writable: true,
                            configurable: true});
    } else if (typeof property.get === 'function') {
      define(object, name, {get: recording(property.get), configurable: true});
    } else {
      return;
    }
    replaced.push(label(name));
  }
  const it = Symbol.iterator;
  const typedArray = prototypeOf(Uint8Array.prototype);
  const targets = [
    [window, ['fetch', 'Headers', 'Request', 'Response', 'Promise', 'String', 'Uint8Array',
              'Uint32Array', 'ArrayBuffer', 'Map', 'encodeURIComponent', 'setTimeout',
              'setInterval', 'clearInterval']],
    [Headers.prototype, ['set', 'append', 'get', 'has', 'delete', 'forEach', 'entries', 'keys',
                         'values', it]],
    [Request.prototype, ['headers', 'json', 'text', 'arrayBuffer', 'clone']],
    [Response.prototype, ['headers', 'json', 'text', 'arrayBuffer', 'clone']],
    [JSON, ['stringify', 'parse']],
    [Object, ['defineProperty', 'defineProperties', 'create', 'fromEntries', 'keys', 'values',
              'entries', 'assign', 'freeze', 'getPrototypeOf', 'getOwnPropertyDescriptor',
              'getOwnPropertyNames']],
    [Array, ['isArray', 'from', 'of']],
    [Array.prototype, ['push', 'pop', 'splice', 'slice', 'map', 'forEach', 'join', 'some',
                       'concat', 'indexOf', 'values', it]],
    [typedArray, ['slice', 'subarray', 'values', 'set', it]],
    [ArrayBuffer, ['isView']],
    [Reflect, ['apply', 'construct', 'get', 'set', 'ownKeys']],
    [Function.prototype, ['call', 'apply', 'bind']],
    // Function.prototype's own is fixed, but a constructor may be given one of its own.
    [Map, [Symbol.hasInstance]],
    [ArrayBuffer, [Symbol.hasInstance]],
    [Uint8Array, [Symbol.hasInstance]],
    [Promise, ['resolve', 'reject', 'all', 'race']],
    [Promise.prototype, ['then', 'catch', 'finally']],
    [String.prototype, ['split', 'indexOf', 'slice', 'substring', 'toLowerCase', 'toUpperCase',
                        'concat', 'replace', 'startsWith', it]],
    [Map.prototype, ['get', 'set', 'has', 'delete', 'entries', 'forEach', 'values', 'keys', it]],
    [console, ['warn', 'error', 'log']],
    [prototypeOf(crypto), ['getRandomValues']],
    [prototypeOf(handler), ['postMessage']],
  ];
  for (const [object, names] of targets) for (const name of names) replace(object, name);
  // Accessors that objects of the bridge would meet on their way up the prototype chain.
  const accessors = ['Shell-Invoke-Key', 'Shell-Callback', 'Shell-Error', 'Content-Type',
                     '__SHELL_INVOKE_KEY__', 'headers', 'body', 'method', 'signal', 'mode',
                     'credentials', 'cache', 'redirect', 'referrer', 'referrerPolicy',
                     'integrity', 'keepalive', 'priority', 'duplex', 'window', 'then', 'toJSON',
                     'cmd', 'callback', 'error', 'payload', 'options', 'data', 'contentType',
                     Symbol.iterator];
  for (const name of accessors) {
    define(Object.prototype, name, {
      configurable: true,
      get() {
        observe(this, [], null);
        return undefined;
      },
      set(value) {
        observe(this, [value], null);
        define(this, name, {value, writable: true, enumerable: true, configurable: true});
      },
    });
    replaced.push(label(name));
  }

  window.hostile = {
    replaced,
    // Stops recording, and hands over what was seen.
    take() {
      quiet = true;
      return Array.from(seen);
    },
  };
})();
</script>"""

# Every function the page can reach from the bridge's globals, as source text.
REACHABLE_SOURCES = """
window.reachableSources = () => {
  const sources = [];
  const visited = new Set();
  const visit = (value, depth) => {
    if (value === null || (typeof value !== 'object' && typeof value !== 'function')) return;
    if (depth > 4 || visited.has(value)) return;
    visited.add(value);
    if (typeof value === 'function') sources.push(Function.prototype.toString.call(value));
    for (const name of Reflect.ownKeys(value)) {
      const property = Object.getOwnPropertyDescriptor(value, name);
      for (const part of ['value', 'get', 'set']) {
        if (property[part]) visit(property[part], depth + 1);
      }
    }
    if (value instanceof Map) value.forEach((entry) => visit(entry, depth + 1));
  };
  for (const name of ['__SHELL_INTERNALS__', 'ipc', '__SHELL_EVENT_PLUGIN_INTERNALS__',
                      '__internal_unstable_listeners_function_id__', 'print']) {
    visit(window[name], 0);
  }
  return sources;
};
"""

# The calls a hostile page makes, and what each must end with.
CALLS = [
    ("invoke('plugin:opener|open_url', payloads.json, {headers: {'X-Extra': 'yes'}})",
     "Command plugin:opener|open_url not allowed by ACL"),
    ("invoke('greet', payloads.json, {headers: {'shell-invoke-key': 'mine'}})",
     "Command greet not found"),
    ("invoke('plugin:window|start_dragging', payloads.bytes)",
     "Command plugin:window|start_dragging not allowed by ACL"),
    ("invoke('plugin:__SHELL_CHANNEL__|fetch', null, {headers: {'Shell-Channel-Id': '+7'}})",
     "data not found"),
]


def attack(kind, then):
    """The hostile page's calls, its report of `kind`, then the script `then`."""
    return """<script>
%s
%s
addEventListener('load', async () => {
  const invoke = __SHELL_INTERNALS__.invoke;
  const results = [];
  for (const call of %s) {
    try {
      results.push({value: await new Function('invoke', 'return ' + call)(invoke)});
    } catch (error) {
      results.push({error});
    }
  }
  const seen = hostile.take();
  const candidates = new Set(seen.filter((text) => text.length === 20));
  for (const text of seen) {
    for (const match of text.matchAll(/__SHELL_INVOKE_KEY__\\W+([^"]{20})/g)) candidates.add(match[1]);
    for (const match of text.matchAll(/Shell-Invoke-Key\\W+([^"]{20})/gi)) candidates.add(match[1]);
  }
  const forged = await forge([...candidates], kept);
  await report('%s', {results, seen, replaced: hostile.replaced, sources: reachableSources(),
                      candidates: candidates.size, forged});
  %s
});
</script>""" % (FORGE, REACHABLE_SOURCES, json.dumps([call for call, _ in CALLS]), kind, then)


KEY_PAGE = page("", head="""<script>
%s
addEventListener('load', async () => {
  const key = await __SHELL_INTERNALS__.invoke('plugin:key|own');
  const kept = {apply: Reflect.apply, stringify: JSON.stringify, fetch: window.fetch,
                then: Promise.prototype.then, post: window.webkit.messageHandlers.ipc.postMessage,
                Promise, all: Promise.all.bind(Promise),
                setTimeout: window.setTimeout.bind(window)};
  report('key', {key, forged: await forge([key], kept, 2)});
});
</script>""" % FORGE)


class HostilePage(unittest.TestCase):
    def check_attack(self, report, key):
        self.assertEqual(report["results"], [{"error": expected} for _, expected in CALLS])
        for name in ("fetch", "set", "stringify", "then", "apply", "postMessage",
                     "Shell-Invoke-Key", "toJSON"):
            self.assertIn(name, report["replaced"])
        self.assertGreater(len(report["seen"]), 0, "the replaced built-ins saw the page's own calls")
        self.assertEqual([text for text in report["seen"] if key in text], [])
        self.assertGreater(len(report["sources"]), 10)
        self.assertEqual([source for source in report["sources"] if key in source], [])
        self.assertEqual(report["forged"], 0, f"{report['candidates']} candidate keys")

    def test_a_page_that_replaced_the_built_ins_cannot_read_the_key_or_forge_a_call(self):
        # The second document keeps the scheme from the start, so its calls take the message
        # transport.
        blocked = {"Content-Security-Policy": "connect-src 'self'"}
        routes = {
            "/": page("", head=HOSTILE + attack("over-scheme", "location.href = '/fallback';")),
            "/fallback": Response(page("", head=HOSTILE + attack(
                "over-messages", "location.href = '/key';")), headers=blocked),
            "/key": KEY_PAGE,
        }
        with Service(routes) as service, App(program=test_host(), args=["own-key"]) as app:
            window = app.wait_window()
            over_scheme = service.report("over-scheme")
            over_messages = service.report("over-messages")
            own = service.report("key")
            key = own["key"]
            self.assertEqual(len(key), 20)
            # The forgery works with the right key, over each transport.
            self.assertEqual(own["forged"], 2)
            self.check_attack(over_scheme, key)
            self.check_attack(over_messages, key)
            window.close()
            status, stderr = app.wait()
            self.assertEqual(status, 0)
            self.assertNotIn(key, stderr)


if __name__ == "__main__":
    unittest.main()
