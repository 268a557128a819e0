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

  // JSON text, or undefined for a value that has none (a function, undefined).
  function toJson(value) {
    return stringify(value, replacer);
  }

  function processIpcMessage(message) {
    if (isA(message, ArrayBuffer) || isView(message) || isArray(message)) {
      return { contentType: 'application/octet-stream', data: message };
    }
    return { contentType: 'application/json', data: toJson(message) };
  }

  return { processIpcMessage, toJson };
})()
