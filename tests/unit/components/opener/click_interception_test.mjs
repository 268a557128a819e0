// The opener's click-interception script in a bare JavaScript context with a fake window:
// which clicks it cancels and hands to open_url.
// Usage: node click_interception_test.mjs <click_interception.js>
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const source = readFileSync(process.argv[2], 'utf8');

class Node {
  constructor(nodeName, properties = {}) {
    this.nodeName = nodeName;
    Object.assign(this, properties);
  }
}

function loadPage() {
  const page = { listeners: [], invoked: [], handled: [] };
  const sandbox = {
    Node,
    URL,
    addEventListener: (type, listener, options) => page.listeners.push({ type, listener, options }),
    __SHELL_INTERNALS__: {
      invoke(...args) {
        page.invoked.push(args);
        // A promise that tells whether anyone awaited it or attached a handler.
        return {
          then: () => page.handled.push('then'),
          catch: () => page.handled.push('catch'),
          finally: () => page.handled.push('finally'),
        };
      },
    },
  };
  const context = vm.createContext(sandbox);
  vm.runInContext('globalThis.window = globalThis;', context);
  vm.runInContext(source, context);
  page.window = context;
  page.click = (path, init = {}) => {
    const event = {
      button: 0,
      metaKey: false,
      altKey: false,
      ctrlKey: false,
      shiftKey: false,
      defaultPrevented: false,
      ...init,
      composedPath: () => [...path, documentNode, context],
      preventDefault() {
        this.defaultPrevented = true;
      },
    };
    for (const { listener } of page.listeners) listener(event);
    return event;
  };
  return page;
}

const documentNode = new Node('#document');
const link = (href, target = '', name = 'A') => new Node(name, { href, target });
const blank = (href) => link(href, '_blank');
const https = 'https://example.com/a?b=1#c';

const shift = { shiftKey: true };
const cases = [
  { name: 'target "_blank" https link', path: [blank(https)], opens: https },
  { name: 'Shift-click on an http link', path: [link('http://a.example/')], init: shift,
    opens: 'http://a.example/' },
  { name: 'Shift-click on an https link', path: [link(https, '_self')], init: shift, opens: https },
  { name: 'Shift-click on a mailto link', path: [link('mailto:a@example.com')], init: shift,
    opens: 'mailto:a@example.com' },
  { name: 'Shift-click on a tel link', path: [link('tel:+4912345')], init: shift,
    opens: 'tel:+4912345' },
  { name: 'Ctrl-click on an https link', path: [link(https)], init: { ctrlKey: true },
    opens: https },
  { name: 'plain click on an https link', path: [link(https)] },
  { name: 'Meta-click on a "_blank" link', path: [blank(https)], init: { metaKey: true } },
  { name: 'Alt-click on a "_blank" link', path: [blank(https)], init: { altKey: true } },
  { name: 'Meta-Shift-click', path: [link(https)], init: { metaKey: true, shiftKey: true } },
  { name: '"_blank" ftp link', path: [blank('ftp://example.com/file')] },
  { name: '"_blank" file link', path: [blank('file:///etc/hosts')] },
  { name: 'click the page already prevented', path: [blank(https)],
    init: { defaultPrevented: true } },
  { name: 'image inside a "_blank" anchor',
    path: [new Node('IMG'), new Node('SPAN'), blank(https)], opens: https },
  { name: 'middle button on a "_blank" link', path: [blank(https)], init: { button: 1 } },
  { name: 'right button on a "_blank" link', path: [blank(https)], init: { button: 2 } },
  { name: '"_blank" anchor without href', path: [blank('')] },
  { name: 'the first anchor on the path decides',
    path: [link(https), blank('https://outer.example/')] },
  { name: 'lower-case node name', path: [link(https, '_blank', 'a')], opens: https },
  { name: 'entries that are no DOM node are skipped',
    path: [{ nodeName: 'A', href: 'https://fake.example/', target: '_blank' }, blank(https)],
    opens: https },
  { name: 'href that is no URL text (SVG anchor)',
    path: [new Node('a', { href: { baseVal: https }, target: '_blank' })] },
  { name: 'no anchor at all', path: [new Node('BUTTON')], init: shift },
];

test('one click listener on the window, in the bubbling phase', () => {
  const page = loadPage();
  assert.equal(page.listeners.length, 1);
  assert.equal(page.listeners[0].type, 'click');
  const { options } = page.listeners[0];
  assert.ok(options === undefined || options === false || options.capture === false);
});

for (const c of cases) {
  test(c.name, async () => {
    const page = loadPage();
    const preventedBefore = Boolean(c.init && c.init.defaultPrevented);
    const event = page.click(c.path, c.init);
    if (c.opens === undefined) {
      assert.equal(event.defaultPrevented, preventedBefore, 'default action untouched');
      assert.deepEqual(page.invoked, []);
      return;
    }
    assert.equal(event.defaultPrevented, true, 'default action prevented');
    assert.equal(page.invoked.length, 1);
    const [command, payload, ...rest] = page.invoked[0];
    assert.equal(command, 'plugin:opener|open_url');
    assert.deepEqual(rest, []);
    assert.deepEqual(Object.keys(payload), ['url']);
    assert.ok(payload.url instanceof URL, 'the parsed URL');
    assert.equal(JSON.stringify(payload), JSON.stringify({ url: c.opens }));
    await new Promise((resolve) => setTimeout(resolve, 1));
    assert.deepEqual(page.handled, [], 'the returned promise is left alone');
  });
}
