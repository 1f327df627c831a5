/*
 * Carries one save from the picture to the service's answer, as a chain of callbacks. start()
 * raises the upload flag and encodes the picture, sendUploadRequest() posts the result, and end()
 * closes the run on success and failure alike. The callbacks share one Run, which lives until the
 * last of them is gone.
 */
#include "data/picture/PictureUpload.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "platform/JpegEncoder.h"
#include "platform/Platform.h"

#include <memory>

namespace {

struct Run {
    PictureUpload::Job job;
    PictureUpload::Finished finished;
    // Cleared by the OK of a progress alert: no more of them for this save.
    bool showPercentageAlert = true;
};

void showInfo(const Run& run, const QString& title)
{
    AppState::showAlertWithButtons(run.job.message, title, {L::current().OK()}, {nullptr});
}

void end(const std::shared_ptr<Run>& run, bool saved)
{
    run->job.setUploading(false);
    AppState::removeAlert();
    if (run->finished)
        run->finished(saved);
}

void sendUploadRequest(const std::shared_ptr<Run>& run, const QByteArray& base64)
{
    showInfo(*run, L::current().UPLOADING());
    // An error status (a picture the service refused) is a failed save, not a saved one.
    auto done = [run](const HttpResult& result) { end(run, ReplyReader::succeeded(result)); };
    // Null, not merely empty, marks a save without a picture; an empty JPEG has already ended the
    // run in start().
    if (base64.isNull()) {
        ServiceClient::get(run->job.request, std::move(done));
        return;
    }
    // The path stays empty because only the form body of this request is used.
    ServiceRequest form = ServiceRequest::query(QString());
    form.add(run->job.formKey, QString::fromLatin1(base64));
    ServiceClient::post(run->job.request, form, std::move(done));
}

void showProgress(const std::shared_ptr<Run>& run, qint64 done, qint64 total)
{
    // A total of zero would otherwise be a division by zero.
    if (!run->showPercentageAlert || total <= 0)
        return;
    // Whole percents, rounded down: 50 of 150 gives 33%.
    const QString percent = QString::number(100 * done / total) + QLatin1Char('%');
    AppState::showAlertWithButtons(percent, PictureUpload::PROGRESS_TITLE, {PictureUpload::PROGRESS_BUTTON},
                                   {[run] { run->showPercentageAlert = false; }});
}

} // namespace

void PictureUpload::start(Job job, const QImage& picture, Finished finished)
{
    auto run = std::make_shared<Run>(Run{std::move(job), std::move(finished)});
    // Called without a null check here and in end(), so every job must supply the function.
    run->job.setUploading(true);
    if (picture.isNull()) {
        sendUploadRequest(run, QByteArray());
        return;
    }
    showInfo(*run, L::current().PROCESSING_IMAGE());
    AppState::platform().jpeg->encode(
        picture, JpegEncoder::DEFAULT_QUALITY, JpegEncoder::DEFAULT_SLICE_MS,
        [run](qint64 done, qint64 total) { showProgress(run, done, total); },
        [run](const QByteArray& jpeg) {
            // No JPEG came out of the encoder: the save fails without a request being sent.
            if (jpeg.isEmpty()) {
                end(run, false);
                return;
            }
            sendUploadRequest(run, jpeg.toBase64());
        });
}
