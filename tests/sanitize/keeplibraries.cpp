// Preloaded into the sanitized build's tests and the saver they start: a
// dlclose that leaves the library loaded. Qt's plugins and Mesa's drivers are
// unloaded before LeakSanitizer looks at the process at its end, and what
// they kept would be reported from an unknown module, which no suppression
// can name. Kept loaded, every frame has its library's name.
extern "C" int dlclose(void *)
{
    return 0;
}
