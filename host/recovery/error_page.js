// This page stands at the URL whose load failed: reloading it loads that URL again, with no
// command of the host.
document.getElementById('retry').addEventListener('click', () => location.reload());
