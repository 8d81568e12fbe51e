/* Preloaded into a program (tools/soak.sh): before every buffer swap it asks
 * GL for pending errors, so each frame's errors are counted, and at exit it
 * writes the frame and error counts to the file named by SWAP_GL_CHECK_REPORT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef unsigned int GLenum;
enum { kNoError = 0, kMaxErrorsPerFrame = 16, kMaxErrorsLogged = 20 };

static void (*realSwap)(void);
static GLenum (*getError)(void);
static unsigned long frames;
static unsigned long errors;

static void countErrors(void)
{
    /* Each call returns and clears one recorded error; the bound keeps a
     * lost context (which may report forever) from stalling the frame. */
    for (int i = 0; i < kMaxErrorsPerFrame; ++i) {
        const GLenum error = getError();
        if (error == kNoError)
            return;
        ++errors;
        if (errors <= kMaxErrorsLogged)
            fprintf(stderr, "swap_gl_check: GL error 0x%04x before swap %lu\n", error, frames + 1);
    }
}

void SDL_GL_SwapBuffers(void)
{
    if (!realSwap) {
        realSwap = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
        getError = (GLenum(*)(void))dlsym(RTLD_DEFAULT, "glGetError");
        if (!realSwap || !getError) {
            fprintf(stderr, "swap_gl_check: SDL_GL_SwapBuffers or glGetError not found\n");
            abort();
        }
    }
    countErrors();
    ++frames;
    realSwap();
}

__attribute__((destructor)) static void writeReport(void)
{
    const char* path = getenv("SWAP_GL_CHECK_REPORT");
    /* Processes that never swapped (a shell the variable passed through)
     * leave the report to the one that drew. */
    if (!path || frames == 0)
        return;
    FILE* report = fopen(path, "w");
    if (!report)
        return;
    fprintf(report, "frames %lu\nglerrors %lu\n", frames, errors);
    fclose(report);
}
