/* A plain C host of the installed libraries, run on the simulated card: opens and resets card
 * 0, sets a gain of axis 1 and reads it back, then lets Palvane set the card up and
 * pre-compile a two-block program (the program file and the settings files are in
 * KELMOR_HOME). Prints what failed and returns 1, or returns 0. */
#include <palvane.h>
#include <qx820.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kProportionalGain = 321, kProgramBlocks = 2 };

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
    FreeNodes();
    QXFinal(1);
    if (blocks != kProgramBlocks) {
        return failed("blocks in the list", blocks);
    }
    printf("card 0 answered, Kp %u, %d blocks\n", (unsigned)gain, blocks);
    return 0;
}
