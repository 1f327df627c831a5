#pragma once

#include "data/service/ServiceRequest.h"

#include <QImage>
#include <QString>
#include <functional>

// What follows an editor's Save with a picture: the JPEG encoding in slices under its alerts, the
// Base64 text of the JPEG as the one form variable of a POST whose query is the save's, and the upload.
// Without a picture the save goes as a GET. The upload flag is set for the whole way and cleared when the
// upload ends; the run keeps itself alive, so the owner may leave the screen meanwhile.
class PictureUpload {
public:
    struct Job {
        ServiceRequest request; // the company save, its query complete
        QString formKey;        // the form variable that carries the picture
        QString message;        // every alert's message: what is being saved
        void (*setUploading)(bool) = nullptr;
    };
    // Whether the service took the save; runs after the flag is cleared and the last alert removed.
    using Finished = std::function<void(bool saved)>;

    // The title of the progress alerts, the same in every language.
    static inline const QString PROGRESS_TITLE = QStringLiteral("Zpracovávám obrázek");
    static inline const QString PROGRESS_BUTTON = QStringLiteral("OK");

    PictureUpload() = delete;
    static void start(Job job, const QImage& picture, Finished finished);
};
