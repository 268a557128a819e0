(function () {
  // Null-prototype tables, so that names such as "__proto__" are plain keys.
  const table = '__internal_unstable_listeners_object_id__';
  if (!(table in window)) Object.defineProperty(window, table, { value: Object.create(null) });
  const listeners = window[table];
  const event = __TEMPLATE_event__;
  if (!Object.prototype.hasOwnProperty.call(listeners, event)) {
    Object.defineProperty(listeners, event, { value: Object.create(null), enumerable: true });
  }
  Object.defineProperty(listeners[event], __TEMPLATE_event_id__, {
    value: { target: __TEMPLATE_target__, handlerId: __TEMPLATE_handler__ },
    configurable: true,
  });
})();
