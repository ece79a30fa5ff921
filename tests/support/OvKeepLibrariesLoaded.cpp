// Linked into the test programs of the sanitizer build only.
//
// Plug-ins the toolkit and the media back-end load at run time (VLC's
// among them) allocate in their start-up code and are unloaded before the
// leak check runs at exit: what they allocated then shows as a leak from an
// unknown module, which no suppression can name, and the fast stack unwinder
// cannot follow those libraries back to a known caller. Keeping every
// library loaded until the process ends lets their memory stay reachable
// from their own data, as it would be if they were never unloaded, so the
// leak check reports only what the program itself lost. The symbol of the
// program comes before the C library's and the sanitizer's in the lookup
// order, so every library's unload ends here.
extern "C" __attribute__((visibility("default"))) int dlclose(void *)
{
    return 0;
}
