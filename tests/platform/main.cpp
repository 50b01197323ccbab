/*
 * Runs the file-format and work-queue test classes in one program and returns their results added
 * together.
 */
#include "testutil/TestMain.h"

#include <QCoreApplication>

ZORBIN_DECLARE_TEST(FileFormatTest)
ZORBIN_DECLARE_TEST(WorkQueueTest)

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Adding the results runs both classes, whatever the first one returns.
    return runFileFormatTest(argc, argv) + runWorkQueueTest(argc, argv);
}
