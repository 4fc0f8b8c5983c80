#ifndef ADAPTIVEBENCH_H
#define ADAPTIVEBENCH_H

class QApplication;
class QTextStream;

// blobmere-bench --adaptive: presented frames per second of full-screen
// render widgets with the adaptive resolution against resolution pinned full
// (BLOBMERE_FULL_RESOLUTION=1, which draws as the saver always did), taking
// turns in one run, on one and on two screens of each size the X server has.
int runAdaptiveBench(QApplication &app, QTextStream &out);

#endif // ADAPTIVEBENCH_H
