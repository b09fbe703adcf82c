#pragma once

#include <QByteArray>
#include <QObject>

#include <thread>
#include <unordered_map>

namespace testsupport {

// Keeps every QObject made while it exists, through Qt's object hooks, so a test can ask
// how many objects of a class are still alive: a screen that nobody owns any more is a
// leak no other check sees. One at a time; earlier hooks are chained and put back.
class LiveObjects {
public:
    LiveObjects();
    ~LiveObjects();
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;

    // Objects alive now, made on this thread since this was, whose class is className or
    // derives from it.
    int count(const char* className);

private:
    static void added(QObject* object);
    static void removed(QObject* object);

    std::unordered_map<QObject*, std::thread::id> m_objects;
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
};

} // namespace testsupport
