/* Preloaded into sanitizer runs: makes dlclose a no-op so that the GL
 * driver stays mapped at exit and leak reports can name its module. */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
