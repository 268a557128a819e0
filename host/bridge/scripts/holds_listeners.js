// Whether this document registered any of the listeners: the host's table outlives the
// documents that filled it, so a listener it names may belong to one that is gone.
(function () {
  const table = window.__internal_unstable_listeners_object_id__;
  const event = __TEMPLATE_event__;
  if (!table || !Object.prototype.hasOwnProperty.call(table, event)) return false;
  const listeners = table[event];
  return __TEMPLATE_event_ids__.some((id) => Object.prototype.hasOwnProperty.call(listeners, id));
})();
