// This page stands at the URL whose load failed: reloading it loads that URL again, with no
// command of the host. While the host waits to try again by itself (data-retry-in seconds from
// when the page was made), the page counts down to it, one update a second and no more.
const status = document.getElementById('status');
const retry = document.getElementById('retry');
const {retryIn, countdown, connecting} = status.dataset;
let trying = false;

const connect = () => {
  trying = true;
  status.textContent = connecting;
};

retry.addEventListener('click', () => {
  retry.disabled = true;
  connect();
  location.reload();
});

if (retryIn !== '') {
  const due = performance.now() + Number(retryIn) * 1000;
  const tick = () => {
    if (trying) return;
    const left = Math.ceil((due - performance.now()) / 1000);
    if (left <= 0) return connect();
    status.textContent = countdown.replace('{seconds}', left);
    // Woken when the next whole second is left.
    setTimeout(tick, due - (left - 1) * 1000 - performance.now());
  };
  tick();
}
