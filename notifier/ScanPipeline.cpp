#include "ScanPipeline.h"

#include "AnsiText.h"
#include "DataText.h"
#include "RuntimeError.h"

namespace ScanPipeline {

Item &Batch::add()
{
    if (used == items.size())
        items.emplace_back();
    return items[used++];
}

void Batch::clear()
{
    text.clear();
    used = 0;
    last = false;
    failure = 0;
    parsed = false;
}

void Batch::parse()
{
    for (std::size_t i = 0; i < used; ++i)
        if (items[i].kind == Item::Line)
            M4Fairu::ReadRecordLine(textOf(items[i]), items[i].parsed);
    parsed = true;
}

Pipe::Pipe()
{
    end_.last = true;
    free_.reserve(kBatchesInFlight + 2);
}

std::unique_ptr<Batch> Pipe::takeFree()
{
    {
        std::unique_lock lock(mutex_);
        if (!free_.empty()) {
            auto b = std::move(free_.back());
            free_.pop_back();
            return b;
        }
    }
    return std::make_unique<Batch>();
}

bool Pipe::waitForRoom(std::unique_lock<std::mutex> &lock, std::stop_token stop)
{
    changed_.wait(lock, stop, [&] { return stopped_ || count_ < ring_.size(); });
    return !stopped_ && !stop.stop_requested();
}

bool Pipe::empty()
{
    std::unique_lock lock(mutex_);
    return count_ == 0;
}

bool Pipe::put(std::stop_token stop, std::unique_ptr<Batch> batch)
{
    std::unique_lock lock(mutex_);
    if (!waitForRoom(lock, stop))
        return false;
    ring_[(head_ + count_++) % ring_.size()] = std::move(batch);
    changed_.notify_all();
    return true;
}

void Pipe::finish(std::stop_token stop, std::unique_ptr<Batch> batch, int failure) noexcept
{
    std::unique_lock lock(mutex_);
    if (batch && batch->used > 0) {
        if (!waitForRoom(lock, stop))
            return;
        ring_[(head_ + count_++) % ring_.size()] = std::move(batch);
    }
    end_.failure = failure;
    finished_ = true;
    changed_.notify_all();
}

Batch &Pipe::get()
{
    std::unique_lock lock(mutex_);
    if (taken_) {
        taken_->clear();
        free_.push_back(std::move(taken_));
    }
    changed_.wait(lock, [&] { return count_ > 0 || finished_; });
    if (count_ == 0)
        return end_;
    taken_ = std::move(ring_[head_]);
    head_ = (head_ + 1) % ring_.size();
    --count_;
    changed_.notify_all();
    return *taken_;
}

void Pipe::stop()
{
    std::unique_lock lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

namespace {

const QByteArray &headerBytes()
{
    static const QByteArray h = platform::AnsiText::Encode(platform::kDataFileHeader);
    return h;
}

// Reads the files into batches until all are read, an error stops it, or
// the applying stage stops.
void readFiles(std::stop_token stop, const QString &folder, const QStringList &files,
               const Options &options, Pipe &pipe)
{
    std::unique_ptr<Batch> batch;
    int failure = 0;
    try {
        batch = pipe.takeFree();
        // Checked after every item, so that no batch ever holds more. Reading
        // the lines into numbers is the larger half of the work: it is done
        // here while the applying stage has batches waiting, and left to that
        // stage when it has none, so that neither stage idles.
        auto handOverWhenFull = [&] {
            if (batch->used < options.batchLines && batch->text.size() < kBatchBytes)
                return true;
            if (!pipe.empty())
                batch->parse();
            if (!pipe.put(stop, std::move(batch)))
                return false;
            batch = pipe.takeFree();
            return true;
        };
        for (const QString &name : files) {
            Item &file = batch->add();
            file.kind = Item::File;
            file.name = name;
            file.dataFile = false;
            if (options.beforeFile)
                options.beforeFile(name);
            platform::AnsiText::LineReader reader(folder + QLatin1Char('/') + name);
            // A first line longer than the header is no header, whatever
            // follows: such a file (a link to an endless device, say) is
            // passed over without reading on.
            reader.setLineLimit(headerBytes().size());
            QByteArrayView line;
            file.dataFile = reader.next(line) && line == QByteArrayView(headerBytes());
            const bool dataFile = file.dataFile;
            if (!handOverWhenFull())
                return;
            if (!dataFile)
                continue;
            reader.setLineLimit(M4Fairu::kMaxRecordLine);
            while (reader.next(line)) {
                Item &item = batch->add();
                item.kind = Item::Line;
                item.from = static_cast<qsizetype>(batch->text.size());
                item.length = line.size();
                batch->text.append(line.data(), static_cast<size_t>(line.size()));
                if (!handOverWhenFull())
                    return;
            }
            if (stop.stop_requested())
                return;
        }
    } catch (...) {
        // Carried over to the applying stage, which ends the scan with its
        // message once every line before it is applied.
        failure = platform::CurrentErrorNumber();
    }
    pipe.finish(stop, std::move(batch), failure);
}

} // namespace

Reader::Reader(const QString &folder, const QStringList &files, const Options &options)
    : thread_(readFiles, folder, files, options, std::ref(pipe_))
{
}

Reader::~Reader()
{
    pipe_.stop();
}

Batch &Reader::next()
{
    return pipe_.get();
}

} // namespace ScanPipeline
