"""The command bridge in the real engine: what the service's page sees of the bridge
globals, both transports, the ipc scheme's request rules and the shell scheme."""

import json
import re
import unittest

from gi.repository import GLib

from harness import accessibility
from harness.accessibility import shared_bus
from harness.app import App, TITLE, test_host, xdotool
from harness.dropped_calls import dropped_calls
from harness.service import SERVICE_PORT, Response, Service, page
from harness.timing import SLOWDOWN, wait_for

OTHER_PORT = SERVICE_PORT + 1
OTHER_ORIGIN = f"http://127.0.0.1:{OTHER_PORT}"
SERVICE_ORIGIN = f"http://127.0.0.1:{SERVICE_PORT}"
WRONG_KEY_LINE = "ipc call dropped: it carried a wrong invoke key\n"
EMBEDDED_PAGE = ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>云舟纪事</title></head>'
                 '<body></body></html>\n')

# Helpers for the test pages: settling a promise against a timeout, recording the
# console, and reading scheme responses. Their times are the test build's.
TOOLS = """<script>
window.settle = (promise, ms = 1500 * __SLOWDOWN__) => Promise.race([
  promise.then(value => ({value}), error => ({error: String(error), type: typeof error})),
  new Promise(resolve => setTimeout(() => resolve('pending'), ms)),
]);
window.seen = {warn: [], error: []};
for (const level of ['warn', 'error']) {
  const original = console[level];
  console[level] = (...args) => {
    seen[level].push(args.map(String).join(' '));
    original(...args);
  };
}
window.read = async response => ({
  status: response.status, type: response.headers.get('Content-Type'),
  response: response.headers.get('Shell-Response'), body: await response.text(),
});
window.raw = (cmd, init) =>
  settle(fetch('ipc://localhost/' + encodeURIComponent(cmd), init).then(read));
window.waitFor = async (test, ms = 5000 * __SLOWDOWN__) => {
  for (const end = Date.now() + ms; !test() && Date.now() < end;) {
    await new Promise(resolve => setTimeout(resolve, 50));
  }
};
// In the test host's "own-key" scenario a page may ask for its invoke key, for raw requests
// that pass the key check; in the program nothing tells a page its key.
window.ownInvokeKey = () => __SHELL_INTERNALS__.invoke('plugin:key|own');
</script>""".replace("__SLOWDOWN__", str(SLOWDOWN))

# Calls of `invoke` and the rejection each must end with.
INVOKE_CASES = [
    ("invoke('plugin:opener|open_url', {url: 'https://example.com/'})",
     "Command plugin:opener|open_url not allowed by ACL"),
    ("invoke('plugin:event|listen', {event: 'e', target: {kind: 'Any'}, handler: 1})",
     "Command plugin:event|listen not allowed by ACL"),
    ("invoke('plugin:opener')", "Command plugin:opener not allowed by ACL"),
    ("invoke('plugin:event', {})", "Command plugin:event not allowed by ACL"),
    ("invoke('plugin:opener|open_url', [1, 2, 3])",
     "Command plugin:opener|open_url not allowed by ACL"),
    ("invoke('plugin:window|start_dragging', new Uint8Array([0, 255]))",
     "Command plugin:window|start_dragging not allowed by ACL"),
    ("invoke('plugin:__SHELL_CHANNEL__|fetch|x')",
     "Command plugin:__SHELL_CHANNEL__|fetch|x not allowed by ACL"),
    ("invoke('plugin:__SHELL_CHANNEL__|other')",
     "Command plugin:__SHELL_CHANNEL__|other not allowed by ACL"),
    ("invoke('greet')", "Command greet not found"),
    ("invoke('Plugin:opener|open_url')", "Command Plugin:opener|open_url not found"),
    ("invoke('命令|:?#%/ x')", "Command 命令|:?#%/ x not found"),
    ("invoke('')", "Command  not found"),
    ("invoke('plugin:__SHELL_CHANNEL__|fetch')", "missing channel id header"),
    ("invoke('plugin:__SHELL_CHANNEL__|fetch', null, {headers: {'Shell-Channel-Id': 'x'}})",
     "missing channel id header"),
    ("invoke('plugin:__SHELL_CHANNEL__|fetch', null, {headers: {'Shell-Channel-Id': '+7'}})",
     "data not found"),
    ("invoke('plugin:__SHELL_CHANNEL__|fetch', null,"
     " {headers: {'Shell-Channel-Id': '4294967295'}})", "data not found"),
]


def run_invoke_cases(then=""):
    """A page script that runs INVOKE_CASES one after another, reports what each ended
    with, then runs `then`."""
    return """<script>
addEventListener('load', async () => {
  const invoke = __SHELL_INTERNALS__.invoke;
  const results = [];
  for (const call of %s) {
    results.push(await settle(new Function('invoke', 'return ' + call)(invoke)));
  }
  await report('invoked', {
    results, warnings: seen.warn, callbacksLeft: __SHELL_INTERNALS__.callbacks.size,
    listenerTable: '__internal_unstable_listeners_object_id__' in window,
  });
  %s
});
</script>""" % (json.dumps([call for call, _ in INVOKE_CASES]), then)


def valid_request(headers="", init=""):
    """Fetch options of a scheme request that passes every check (with the page's own
    key), changed by `headers` (entries; null removes one) and `init` (fetch options)."""
    return ("(() => { const headers = {'Content-Type': 'application/json', "
            "'Shell-Invoke-Key': KEY, 'Shell-Callback': '1', 'Shell-Error': '2', " + headers + "};"
            " for (const name in headers) if (headers[name] === null) delete headers[name];"
            " return {method: 'POST', body: '{}', headers, " + init + "}; })()")


def request(cmd, init):
    return f"raw({json.dumps(cmd)}, {init})"


def refusal(text):
    return {"status": 200, "type": "application/json", "response": "error",
            "body": json.dumps(text, ensure_ascii=False)}


def failure(status, text):
    return {"status": status, "type": "text/plain", "response": None, "body": text}


OPEN_URL = "plugin:opener|open_url"
OPEN_URL_REFUSED = refusal("Command plugin:opener|open_url not allowed by ACL")
NOT_NUMERIC = "Shell-Callback header value must be a numeric string"
ONLY_POST = failure(405, "only POST and OPTIONS are allowed")
CHANNEL_FETCH = "plugin:__SHELL_CHANNEL__|fetch"
WRONG_KEY = "KEY.slice(0, 19) + (KEY[19] === '0' ? '1' : '0')"


# What the page sees of a scheme request that the host drops: a network error, which says
# nothing about why.
NETWORK_ERROR = {"error": "TypeError: Load failed", "type": "object"}


def wrong_key(key):
    return key[:19] + ("1" if key[19] == "0" else "0")


# Raw requests to the ipc scheme from the service's page: (what, request, expected outcome).
SCHEME_CASES = [
    ("OPTIONS", request(OPEN_URL, "{method: 'OPTIONS'}"),
     {"status": 200, "type": None, "response": None, "body": ""}),
    ("GET", request(OPEN_URL, "{method: 'GET'}"), ONLY_POST),
    ("PUT", request(OPEN_URL, valid_request(init="method: 'PUT'")), ONLY_POST),
    ("DELETE", request(OPEN_URL, "{method: 'DELETE'}"), ONLY_POST),
    ("the page's own request", request(OPEN_URL, valid_request()), OPEN_URL_REFUSED),
    ("callbacks +7 and +0",
     request(OPEN_URL, valid_request("'Shell-Callback': '+7', 'Shell-Error': '+0'")),
     OPEN_URL_REFUSED),
    ("largest callback", request(OPEN_URL, valid_request("'Shell-Callback': '4294967295'")),
     OPEN_URL_REFUSED),
    ("no Content-Type: raw bytes", request(OPEN_URL, valid_request(
        "'Content-Type': null", "body: new TextEncoder().encode('not json')")), OPEN_URL_REFUSED),
    ("empty JSON body", request(OPEN_URL, valid_request(init="body: ''")), OPEN_URL_REFUSED),
    ("JSON with parameters", request(OPEN_URL, valid_request(
        "'Content-Type': 'application/json; charset=utf-8'")), OPEN_URL_REFUSED),
    ("octet-stream", request(OPEN_URL, valid_request(
        "'Content-Type': 'application/octet-stream'", "body: '{not json'")), OPEN_URL_REFUSED),
    ("application command", request("greet", valid_request()), refusal("Command greet not found")),
    ("bytes that are not UTF-8 in the name",
     "settle(fetch('ipc://localhost/%FF', " + valid_request() + ").then(read))",
     refusal("Command \ufffd not found")),
    ("channel fetch", request(CHANNEL_FETCH, valid_request()),
     refusal("missing channel id header")),
    ("channel fetch, unknown id", request(CHANNEL_FETCH,
                                          valid_request("'Shell-Channel-Id': '+7'")),
     refusal("data not found")),
    ("bad media type", request(OPEN_URL, valid_request("'Content-Type': 'no type'")),
     failure(500, "unknown content type")),
    ("text body", request(OPEN_URL, valid_request("'Content-Type': 'text/plain'")),
     failure(500, "content type text/plain is not implemented")),
    # A call is judged from its head: a refused one's body is never read, an admitted one's is.
    ("bad JSON, refused", request(OPEN_URL, valid_request(init="body: '{\"a\": 1,\\n oops}'")),
     OPEN_URL_REFUSED),
    ("bad JSON, admitted", request(CHANNEL_FETCH, valid_request(
        init="body: '{\"a\": 1,\\n oops}'")),
     failure(500, re.compile(r"parse error at line 2, column 2"))),
    ("JSON at the depth limit", request(CHANNEL_FETCH, valid_request(
        init="body: '['.repeat(128) + ']'.repeat(128)")), refusal("missing channel id header")),
    ("JSON nested too deeply, refused", request(OPEN_URL, valid_request(
        init="body: '['.repeat(100000) + ']'.repeat(100000)")), OPEN_URL_REFUSED),
    ("JSON nested too deeply, admitted", request(CHANNEL_FETCH, valid_request(
        init="body: '['.repeat(100000) + ']'.repeat(100000)")),
     failure(500, "JSON nests deeper than 128 levels")),
    ("no key", request(OPEN_URL, valid_request("'Shell-Invoke-Key': null")),
     failure(500, "missing Shell-Invoke-Key header")),
    ("key not text", request(OPEN_URL, valid_request("'Shell-Invoke-Key': 'k\\u00e9y'")),
     failure(500, "Shell-Invoke-Key header value must be a string")),
    ("no callback", request(OPEN_URL, valid_request("'Shell-Callback': null")),
     failure(500, "missing Shell-Callback header")),
    ("callback not text", request(OPEN_URL, valid_request("'Shell-Callback': '\\u00e97'")),
     failure(500, "Shell-Callback header value must be a string")),
    ("callback +", request(OPEN_URL, valid_request("'Shell-Callback': '+'")),
     failure(500, NOT_NUMERIC)),
    ("callback -1", request(OPEN_URL, valid_request("'Shell-Callback': '-1'")),
     failure(500, NOT_NUMERIC)),
    ("callback 2^32", request(OPEN_URL, valid_request("'Shell-Callback': '4294967296'")),
     failure(500, NOT_NUMERIC)),
    ("no error callback", request(OPEN_URL, valid_request("'Shell-Error': null")),
     failure(500, "missing Shell-Error header")),
    ("error callback 1e3", request(OPEN_URL, valid_request("'Shell-Error': '1e3'")),
     failure(500, "Shell-Error header value must be a numeric string")),
    ("content type is read before the key", request(OPEN_URL, valid_request(
        "'Content-Type': 'no type', 'Shell-Invoke-Key': null")),
     failure(500, "unknown content type")),
    ("wrong key", request(OPEN_URL, valid_request(f"'Shell-Invoke-Key': {WRONG_KEY}")),
     NETWORK_ERROR),
    ("empty key and body", request(OPEN_URL, valid_request(
        "'Shell-Invoke-Key': '', 'Content-Type': null", "body: new Uint8Array()")), NETWORK_ERROR),
]
WRONG_KEY_CALLS = sum(1 for case in SCHEME_CASES if case[2] is NETWORK_ERROR)

RUN_SCHEME_CASES = """<script>
addEventListener('load', async () => {
  window.KEY = await ownInvokeKey();
  const results = [];
  for (const call of %s) results.push(await eval(call));
  report('requests', {key: KEY, results});
});
</script>""" % json.dumps([call for _, call, _ in SCHEME_CASES])


class Invoke(unittest.TestCase):
    def check_invoke_cases(self, invoked):
        self.assertEqual(len(invoked["results"]), len(INVOKE_CASES))
        for (call, expected), result in zip(INVOKE_CASES, invoked["results"]):
            with self.subTest(call=call):
                self.assertEqual(result, {"error": expected, "type": "string"})
        self.assertEqual(invoked["callbacksLeft"], 0, "each settled call removes both callbacks")
        self.assertFalse(invoked["listenerTable"], "a refused listen registers nothing")

    def test_refusals_over_the_scheme_transport(self):
        with Service({"/": page("", head=TOOLS + run_invoke_cases())}) as service, App() as app:
            window = app.wait_window()
            invoked = service.report("invoked")
            self.check_invoke_cases(invoked)
            self.assertEqual(invoked["warnings"], [])
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def test_the_message_transport_takes_over_when_a_content_rule_blocks_the_scheme(self):
        # connect-src leaves out ipc:, so the engine itself fails the scheme fetch.
        csp = {"Content-Security-Policy": "connect-src 'self'"}
        malformed = """
          window.ipc.postMessage('not json');
          window.ipc.postMessage(JSON.stringify({cmd: 'greet', callback: 1, error: 2}));
          window.ipc.postMessage('['.repeat(100000) + ']'.repeat(100000));
          window.webkit.messageHandlers.ipc.postMessage(42);
          window.ipc.postMessage(JSON.stringify({cmd: 'greet', callback: 1, error: 2,
                                                 payload: {}, __SHELL_INVOKE_KEY__: 'guess'}));
          // Messages are handled in turn: this one's error comes after whatever those before
          // it caused.
          window.ipc.postMessage('not json');
          await waitFor(() => seen.error.length >= 4);
          report('malformed', seen.error);"""
        body = page("", head=TOOLS + run_invoke_cases(then=malformed))
        with Service({"/": Response(body, headers=csp)}) as service, App() as app:
            window = app.wait_window()
            invoked = service.report("invoked")
            self.check_invoke_cases(invoked)
            # Calls go one at a time, so only the first meets the failing scheme.
            self.assertEqual(len(invoked["warnings"]), 1, invoked["warnings"])
            self.assertIn("scheme transport failed", invoked["warnings"][0])
            self.assertIn("message transport is used from now on", invoked["warnings"][0])
            # Malformed messages are told in the console; a non-string is ignored.
            errors = service.report("malformed")
            self.assertEqual(len(errors), 4, errors)
            self.assertRegex(errors[0], r"parse error at line 1, column 2")
            self.assertIn("missing field `payload`", errors[1])
            self.assertEqual(errors[2], "JSON nests deeper than 128 levels")
            self.assertEqual(errors[3], errors[0])
            window.close()
            # The guessed key is dropped with one line that names no key.
            self.assertEqual(app.wait(), (0, WRONG_KEY_LINE))


class SchemeRequests(unittest.TestCase):
    def test_methods_headers_bodies_and_the_invoke_key(self):
        with Service({"/": page("", head=TOOLS + RUN_SCHEME_CASES)}) as service, \
                App(program=test_host(), args=["own-key"]) as app:
            window = app.wait_window()
            requests = service.report("requests")
            key = requests["key"]
            self.assertEqual(len(requests["results"]), len(SCHEME_CASES))
            self.assertRegex(key, r"^[0-9a-zA-Z.\-:+=^!/*?&<>()\[\]{}@%$#]{20}$")
            for (what, _, expected), result in zip(SCHEME_CASES, requests["results"]):
                with self.subTest(what):
                    if expected is NETWORK_ERROR:
                        self.assertEqual(result, NETWORK_ERROR)
                    elif isinstance(expected["body"], re.Pattern):
                        self.assertEqual({**result["value"], "body": None},
                                         {**expected, "body": None})
                        self.assertRegex(result["value"]["body"], expected["body"])
                    else:
                        self.assertEqual(result, {"value": expected})
            window.close()
            status, stderr = app.wait()
            self.assertEqual(status, 0)
            # Lines for the calls with a wrong key only, and neither key in them.
            accounted, _ = dropped_calls(stderr)
            self.assertIn(accounted, range(1, WRONG_KEY_CALLS + 1))
            self.assertNotIn(key, stderr)
            self.assertNotIn(wrong_key(key), stderr)


GLOBALS_PROBE = """<script>
addEventListener('load', () => {
  const attributes = (object, name) => {
    const d = Object.getOwnPropertyDescriptor(object, name);
    return d && [d.writable, d.enumerable, d.configurable, typeof d.value];
  };
  const internals = __SHELL_INTERNALS__;
  const windowNames = ['isShell', '__SHELL_INTERNALS__', 'ipc', '__SHELL_EVENT_PLUGIN_INTERNALS__',
                       '__internal_unstable_listeners_function_id__'];
  const memberNames = ['plugins', 'metadata', '__SHELL_PATTERN__', 'ipc', 'postMessage',
                       'convertFileSrc', 'transformCallback', 'unregisterCallback', 'runCallback',
                       'callbacks', 'invoke'];
  window.isShell = false;
  window.__SHELL_INTERNALS__ = {};
  const deleted = delete window.isShell;
  internals.runCallback(4242, 'late');
  __SHELL_EVENT_PLUGIN_INTERNALS__.unregisterListener('no-table', 1);
  report('globals', {
    window: Object.fromEntries(windowNames.map(name => [name, attributes(window, name)])),
    internals: Object.fromEntries(memberNames.map(name => [name, attributes(internals, name)])),
    enumerable: Object.keys(internals),
    unchanged: isShell === true && window.__SHELL_INTERNALS__ === internals && !deleted,
    metadata: internals.metadata, path: internals.plugins.path,
    pattern: internals.__SHELL_PATTERN__,
    patternFrozen: Object.isFrozen(internals.__SHELL_PATTERN__),
    frozen: [Object.isFrozen(internals.ipc), Object.isFrozen(window.ipc)],
    files: [internals.convertFileSrc('a b/c'), internals.convertFileSrc('x', 'ipc')],
    warnings: seen.warn,
  });
});
</script>"""


class PageGlobals(unittest.TestCase):
    def test_members_are_fixed_and_hidden(self):
        with Service({"/": page("", head=TOOLS + GLOBALS_PROBE)}) as service, App() as app:
            window = app.wait_window()
            seen = service.report("globals")
            kinds = {"isShell": "boolean", "__SHELL_INTERNALS__": "object", "ipc": "object",
                     "__SHELL_EVENT_PLUGIN_INTERNALS__": "object",
                     "__internal_unstable_listeners_function_id__": "function"}
            for name, kind in kinds.items():
                self.assertEqual(seen["window"][name], [False, False, False, kind], name)
            members = {"plugins": "object", "metadata": "object", "__SHELL_PATTERN__": "object",
                       "callbacks": "object"}
            for name, attributes in seen["internals"].items():
                self.assertEqual(attributes, [False, False, False, members.get(name, "function")],
                                 name)
            self.assertEqual(seen["enumerable"], [])
            self.assertTrue(seen["unchanged"])
            self.assertEqual(seen["metadata"], {"currentWindow": {"label": "main"},
                                                "currentWebview": {"label": "main"}})
            self.assertEqual(seen["path"], {"sep": "/", "delimiter": ":"})
            self.assertEqual(seen["pattern"], {"pattern": "brownfield"})
            self.assertTrue(seen["patternFrozen"])
            self.assertEqual(seen["frozen"], [True, True])
            self.assertEqual(seen["files"], ["asset://localhost/a%20b%2Fc", "ipc://localhost/x"])
            self.assertEqual(len(seen["warnings"]), 1)
            self.assertIn("4242", seen["warnings"][0])
            self.assertIn("reloaded", seen["warnings"][0])
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def test_frames_get_no_bridge(self):
        frame = page("", head="""<script>
        addEventListener('load', () => {
          // Frames can reach the message handler, but without the key nothing happens.
          window.webkit.messageHandlers.ipc.postMessage(JSON.stringify(
              {cmd: 'greet', callback: 1, error: 2, payload: {}, __SHELL_INVOKE_KEY__: 'guess'}));
          report('frame', {origin: location.origin,
                           names: ['isShell', '__SHELL_INTERNALS__', 'ipc',
                                   '__SHELL_EVENT_PLUGIN_INTERNALS__'].filter(n => n in window)});
        });
        </script>""")
        top = page(f"<iframe src='/frame'></iframe><iframe src='{OTHER_ORIGIN}/frame'></iframe>")
        with Service({"/": top, "/frame": frame}) as service, \
                Service({"/frame": frame}, port=OTHER_PORT) as other, App() as app:
            window = app.wait_window()
            self.assertEqual(service.report("frame"), {"origin": SERVICE_ORIGIN, "names": []})
            self.assertEqual(other.report("frame"), {"origin": OTHER_ORIGIN, "names": []})
            # The messages may be handled after the reports arrive.
            wait_for("a dropped call's line", app.read_stderr)
            window.close()
            status, stderr = app.wait()
            self.assertEqual(status, 0)
            # Each frame's guess is dropped; the second line may be held back.
            self.assertIn(dropped_calls(stderr)[0], (1, 2))


SHELL_PATHS = ["shell://localhost", "shell://localhost/", "shell://localhost/index.html",
               "shell://localhost/index", "shell://localhost/index.html/",
               "shell://localhost/index%2Ehtml", "shell://localhost/x.css?q#f",
               "shell://localhost/data.json", "shell://localhost/a/../b//c",
               "shell://other/some/where.txt"]

SHELL_PROBE = """<script>
const fetchPage = (url, init) => settle(fetch(url, init).then(async response => ({
  status: response.status, type: response.headers.get('Content-Type'),
  bytes: (await response.clone().arrayBuffer()).byteLength, text: await response.text(),
})));
addEventListener('pageshow', async event => {
  if (location.port === '%d') {
    const results = [];
    for (const url of %s) results.push(await fetchPage(url));
    results.push(await fetchPage('shell://localhost/', {method: 'POST', body: 'x'}));
    report('shell', results).then(() => { location.href = '%s/'; });
  } else if (!event.persisted &&
             performance.getEntriesByType('navigation')[0].type !== 'back_forward') {
    report('elsewhere', {bridge: typeof __SHELL_INTERNALS__.invoke,
                         shell: await fetchPage('shell://localhost/'),
                         ipc: await raw('x', {method: 'OPTIONS'})})
      .then(() => { location.href = 'shell://localhost/'; });
  } else {
    report('back', {length: history.length});
  }
});
</script>""" % (SERVICE_PORT, json.dumps(SHELL_PATHS), OTHER_ORIGIN)


def document_title(app):
    """The title of the document the window shows, as its accessibility tree has it."""
    try:
        document = accessibility.find(accessibility.application(app.process.pid), "document web")
        return document.name if document is not None else None
    except GLib.GError:
        return None  # the tree still held objects of a web process that is gone


class ShellScheme(unittest.TestCase):
    def test_every_path_serves_the_embedded_page_to_the_window_origin_only(self):
        shell_page = page("", head=TOOLS + SHELL_PROBE)
        with Service({"/": shell_page}) as service, \
                Service({"/": shell_page}, port=OTHER_PORT) as other, \
                App(env=shared_bus().env) as app:
            window = app.wait_window()
            expected = {"value": {"status": 200, "type": "text/html", "bytes": 104,
                                  "text": EMBEDDED_PAGE}}
            results = service.report("shell")
            self.assertEqual(len(results), len(SHELL_PATHS) + 1)
            for url, result in zip(SHELL_PATHS + ["POST shell://localhost/"], results):
                with self.subTest(url):
                    self.assertEqual(result, expected)
            # Allow-Origin names the service's origin: another site's page may not read the
            # embedded page, though it reads ipc responses, which allow every origin.
            elsewhere = other.report("elsewhere")
            self.assertEqual(elsewhere["bridge"], "function", "every main-frame document has it")
            self.assertIn("error", elsewhere["shell"])
            self.assertEqual(elsewhere["ipc"]["value"]["status"], 200)
            # The window then shows the embedded page, titled with the product's name; back from
            # there is the other site again. No script of the test runs in that document, so its
            # calls cannot be observed here.
            wait_for("the embedded page", lambda: document_title(app),
                     until=lambda title: title == TITLE)
            xdotool("mousemove", "--window", window.id, 600, 400)
            xdotool("click", 8)
            self.assertEqual(other.report("back"), {"length": 3})
            window.close()
            self.assertEqual(app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
