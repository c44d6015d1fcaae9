#pragma once
// CSqlImageCheck: SQLite's full integrity check of a database image, run on a thread of its own
// over a private copy of the image, so that opening a document can read its model meanwhile. The
// result is what "PRAGMA integrity_check(1);" gives on the connection the document uses: the
// check reads nothing but the bytes of the image.

#include <QString>

#include <thread>

class CKVTStream;

class CSqlImageCheck {
public:
    // Copies the image held in stream and starts the check.
    explicit CSqlImageCheck(const CKVTStream &stream);
    // Waits for the check.
    ~CSqlImageCheck();
    CSqlImageCheck(const CSqlImageCheck &) = delete;
    CSqlImageCheck &operator=(const CSqlImageCheck &) = delete;

    struct Outcome {
        int code = 0;     // 0 when the image passed; else SQLite's result code
        QString message;  // SQLite's first problem found, or its error message
    };
    // Waits for the check and gives its outcome.
    const Outcome &wait();

private:
    void run(unsigned char *image, long long size);

    std::thread m_thread;
    Outcome m_outcome;
};
