// A program that runs the converter given as its argument once, as the batch does, so that a
// test can end it while the converter runs; the converter takes its knobs from the environment.
#include "process/run_process.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    process::RunProcess(argv[1], {"pdf2djvu"}, {});
    return 0;
}
