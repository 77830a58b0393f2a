// Runs inside the game's script before the program starts: what the browser backend asks of a
// phone's page (Module.lightfootPhone).
// - insets(): the screen's safe-area insets in CSS pixels [left, right, top, bottom], read from
//   env(safe-area-inset-*) on a hidden probe (the page's viewport-fit=cover lets the canvas
//   reach under a notch, and these say what it covers);
// - the back gesture: the page keeps one history entry of its own above the page's, so the
//   phone's back gesture (or the browser's back button) takes that entry instead of leaving.
//   takeBacks() counts the gestures since the last call; the backend sends each to the game as
//   its Back key and then either puts the entry back (armBack()) or, when the game wanted to
//   leave (Back on its first menu), goes back past the page (leave());
// - vibrate(pattern) where navigator.vibrate exists;
// - touchFirst: whether the device's main pointer is a finger (a phone or a tablet).
(function () {
  var probe = null;
  var backs = 0;

  function ensureProbe() {
    if (probe || !document.body) return probe;
    probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
      'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
      'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    return probe;
  }

  function armBack() {
    history.pushState({ lightfoot: 'game' }, '');
  }

  window.addEventListener('popstate', function () { ++backs; });
  // The page's entry is the one it was opened in (after a reload too: the entry the reload took),
  // and the game's entry goes on top of it.
  history.replaceState({ lightfoot: 'page' }, '');
  armBack();

  var fine = window.matchMedia && window.matchMedia('(any-pointer: fine)').matches;
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;

  Module.lightfootPhone = {
    insets: function () {
      var element = ensureProbe();
      if (!element) return [0, 0, 0, 0];
      var style = getComputedStyle(element);
      return [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom]
        .map(function (value) { return parseFloat(value) || 0; });
    },
    takeBacks: function () {
      var count = backs;
      backs = 0;
      return count;
    },
    armBack: armBack,
    leave: function () { history.back(); },
    canVibrate: typeof navigator.vibrate === 'function',
    vibrate: function (pattern) {
      try {
        navigator.vibrate(pattern);
      } catch (error) {
        // a browser that refuses (no gesture yet, or a desktop) stays still
      }
    },
    touchFirst: Boolean(coarse && !fine),
  };
})();
