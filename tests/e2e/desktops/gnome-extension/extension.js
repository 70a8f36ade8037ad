// The test session's shell answers org.gnome.Shell.Eval, which the scripts use to list windows and
// to look at the screen; only a throw-away session under test ever loads this.
/* exported init */
class Extension {
    enable() { global.context.unsafe_mode = true; }
    disable() { global.context.unsafe_mode = false; }
}
function init() { return new Extension(); }
