// The one main of the benchmarks: Qt needs its application object for files and texts,
// and the fixtures end while it is still there.
#include "BenchSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
