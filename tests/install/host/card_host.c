/* A plain C host of the installed libraries, run on the simulated card: opens and resets card
 * 0, sets a gain of axis 1 and reads it back, then lets Palvane set the card up, pre-compile a
 * two-block program and run it to its M30, and waits until the table stands at its end (the
 * program file and the settings files are in KELMOR_HOME). Prints what failed and returns 1,
 * or returns 0. */
/* nanosleep, outside strict C11. */
#define _POSIX_C_SOURCE 199309L

#include <palvane.h>
#include <qx820.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kProportionalGain = 321, kProgramBlocks = 2, kWaitLimitMs = 20000 };

/* Where the program leaves X (it starts from X 0 in incremental mode). */
static const double kProgramEndX = 1.0;

static int failed(const char* what, long result) {
    fprintf(stderr, "%s: %ld\n", what, result);
    return 1;
}

static int writeProgram(const char* path) {
    FILE* file = fopen(path, "w");
    if (file == NULL) {
        return 0;
    }
    const int written = fputs("N1 G91 G01 X1 F600\nM30\n", file) >= 0;
    return fclose(file) == 0 && written;
}

int main(void) {
    TCardResult result = QX_Open();
    if (result != crOk) {
        return failed("QX_Open", result);
    }
    if ((result = QX_Reset()) != crOk) {
        return failed("QX_Reset", result);
    }
    if ((result = QX_Axis(1)) != crOk) {
        return failed("QX_Axis", result);
    }
    if ((result = QX_SetKp(kProportionalGain)) != crOk) {
        return failed("QX_SetKp", result);
    }
    uint16_t gain = 0;
    if ((result = QX_GetKp(&gain)) != crOk || gain != kProportionalGain) {
        return failed("QX_GetKp", result != crOk ? result : gain);
    }

    QXInit();
    const char* home = getenv("KELMOR_HOME");
    char program[4096];
    if (home == NULL ||
        snprintf(program, sizeof program, "%s/part.nc", home) >= (int)sizeof program ||
        !writeProgram(program)) {
        return failed("writing the program into KELMOR_HOME", 0);
    }
    if (PreCompile(program, 2) != -1) {
        TErrorInfo info = {NULL, 0};
        GetErrorInfo(&info);
        fprintf(stderr, "PreCompile: %s (line %d)\n", info.Msg ? info.Msg : "", (int)info.Line);
        return 1;
    }
    int blocks = 0;
    for (PSourceLine node = PChain(); node != NULL; node = node->Next) {
        ++blocks;
    }
    if (blocks != kProgramBlocks) {
        return failed("blocks in the list", blocks);
    }
    int16_t step = 1;
    while (step == 1) {
        step = ReadCurrent(0);
    }
    if (step != 0) {
        TErrorInfo info = {NULL, 0};
        GetErrorInfo(&info);
        fprintf(stderr, "ReadCurrent: %s (line %d)\n", info.Msg ? info.Msg : "", (int)info.Line);
        return 1;
    }
    FreeNodes();
    /* The card runs what the program sent in real time: wait until it is done. */
    uint16_t status = 0;
    const struct timespec millisecond = {0, 1000000};
    for (int waited = 0; waited < kWaitLimitMs; ++waited) {
        if (QX_GetCrdSts(&status) != crOk || (status & CrdAllDone) != 0) {
            break;
        }
        nanosleep(&millisecond, NULL);
    }
    double point[4] = {0.0, 0.0, 0.0, 0.0};
    const int read = QX_GetPrfPnt(point) == crOk;
    const double offEnd =
        point[0] > kProgramEndX ? point[0] - kProgramEndX : kProgramEndX - point[0];
    if ((status & CrdAllDone) == 0 || !read || offEnd > 1e-6) {
        return failed("the table's X after the run, in thousandths", (long)(point[0] * 1000.0));
    }
    QXFinal(1);
    printf("card 0 answered, Kp %u, %d blocks run to M30, X %.3f\n", (unsigned)gain, blocks,
           point[0]);
    return 0;
}
