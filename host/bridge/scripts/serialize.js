// The request serialiser: raw bytes go as they are, anything else as JSON text. What it uses is
// taken now, while no page script has run.
(function () {
  'use strict';
  const Map = window.Map;
  const ArrayBuffer = window.ArrayBuffer;
  const Uint8Array = window.Uint8Array;
  const apply = Reflect.apply;
  const stringify = JSON.stringify;
  const isArray = Array.isArray;
  const isView = ArrayBuffer.isView;
  const create = Object.create;
  const defineProperty = Object.defineProperty;
  const hasInstance = Function.prototype[Symbol.hasInstance];
  const slice = Array.prototype.slice;
  const mapForEach = Map.prototype.forEach;
  const keys = Object.keys;
  const Set = window.Set;
  const setHas = Set.prototype.has;
  const setAdd = Set.prototype.add;
  const push = Array.prototype.push;
  const pop = Array.prototype.pop;

  // `instanceof` without the constructor's Symbol.hasInstance, which a page can define.
  function isA(value, type) {
    return apply(hasInstance, type, [value]);
  }

  // As Object.fromEntries(map.entries()) makes it, without the iterator protocol.
  function objectOf(map) {
    const out = {};
    apply(mapForEach, map, [
      (value, key) => {
        const property = create(null);
        property.value = value;
        property.writable = true;
        property.enumerable = true;
        property.configurable = true;
        defineProperty(out, key, property);
      },
    ]);
    return out;
  }

  function replacer(_key, value) {
    // Most values are primitives; they pass before the costlier checks.
    if (typeof value !== 'object' || value === null) {
      return value;
    }
    if (isA(value, Map)) {
      return objectOf(value);
    }
    // An array of the byte values.
    if (isA(value, Uint8Array)) {
      return apply(slice, value, []);
    }
    if (isA(value, ArrayBuffer)) {
      return apply(slice, new Uint8Array(value), []);
    }
    if ('__SHELL_TO_IPC_KEY__' in value) {
      return value['__SHELL_TO_IPC_KEY__']();
    }
    return value;
  }

  // Whether the replacer would change anything in `root`: a value it converts, or one whose
  // toJSON could hand it one. A replacer takes the engine off its fast path for every value,
  // which costs more than this walk over what JSON.stringify reads (a getter is read once
  // more; whatever it answers the second time is what is sent).
  function needsReplacer(root) {
    if (typeof root === 'bigint') return true;
    if (typeof root !== 'object' || root === null) return false;
    const seen = new Set();
    const pending = [root];
    // Only objects are queued; a BigInt may have a toJSON of the page's.
    const queue = (value) => {
      if (typeof value === 'bigint') return true;
      if (typeof value === 'object' && value !== null) apply(push, pending, [value]);
      return false;
    };
    while (pending.length > 0) {
      const value = apply(pop, pending, []);
      if (apply(setHas, seen, [value])) continue;
      apply(setAdd, seen, [value]);
      if (isA(value, Map) || isA(value, Uint8Array) || isA(value, ArrayBuffer) ||
          '__SHELL_TO_IPC_KEY__' in value || 'toJSON' in value) {
        return true;
      }
      if (isArray(value)) {
        const length = value.length;
        for (let i = 0; i < length; ++i) if (queue(value[i])) return true;
      } else {
        const names = keys(value);
        for (let i = 0; i < names.length; ++i) if (queue(value[names[i]])) return true;
      }
    }
    return false;
  }

  // JSON text, or undefined for a value that has none (a function, undefined).
  function toJson(value) {
    return needsReplacer(value) ? stringify(value, replacer) : stringify(value);
  }

  function processIpcMessage(message) {
    if (isA(message, ArrayBuffer) || isView(message) || isArray(message)) {
      return { contentType: 'application/octet-stream', data: message };
    }
    return { contentType: 'application/json', data: toJson(message) };
  }

  return { processIpcMessage, toJson };
})()
