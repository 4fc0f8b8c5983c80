#ifndef ADAPTIVEBENCH_H
#define ADAPTIVEBENCH_H

class QApplication;
class QTextStream;

// blobmere-bench --adaptive: presented frames per second of full-screen
// render widgets with the adaptive resolution against resolution pinned full
// (BLOBMERE_FULL_RESOLUTION=1), each also with the 4-sample framebuffer that
// every widget asked for before software renderers drew without samples,
// taking turns in one run, on one and on two screens of each size the X
// server has; with each frame's paint time apart from the rest.
int runAdaptiveBench(QApplication &app, QTextStream &out);

#endif // ADAPTIVEBENCH_H
