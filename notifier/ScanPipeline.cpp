/*
 * Passes the lines of the data files from a reader thread to the scan through a small ring of
 * reusable batches. The reader thread fills a batch, opens its claims and queues it; get lends the
 * oldest one to the caller and recycles the one lent before. One mutex guards the ring, the free
 * list and the end flags, while the chunks of a queued batch are shared out through an atomic word
 * without it. An error in the reader thread travels as a number behind the last batch.
 */
#include "ScanPipeline.h"

#include "AnsiText.h"
#include "PlainLine.h"
#include "ProgramFiles.h"
#include "RuntimeError.h"

#include <algorithm>

namespace ScanPipeline {

// Items and parsed lines keep their slots for reuse, so add can return an item with old values,
// and whoever fills it must set each field its kind uses.
void Batch::clear()
{
    buffers.clear();
    textBytes = 0;
    names.clear();
    used = 0;
    last = false;
    failure = 0;
    // A reader stage that still looks at this batch finds nothing to claim.
    claims_.store(0, std::memory_order_relaxed);
}

void Batch::openClaims()
{
    // With 130 items this gives (130 + 63) / 64 = 3 chunks, so the claims start as front 0, back
    // 3. Relaxed stores are enough here: the pipe's mutex publishes them when the batch is queued.
    const std::size_t chunks = (used + kChunkItems - 1) / kChunkItems;
    for (std::size_t c = 0; c < chunks; ++c)
        chunk_[c].store(kClaimed, std::memory_order_relaxed);
    claims_.store(uint64_t(chunks) << 32, std::memory_order_relaxed);
}

void Batch::readItems(std::size_t c)
{
    // The last chunk may be short: with 130 items, chunk 2 covers items 128 and 129 only.
    const std::size_t end = std::min(used, (c + 1) * kChunkItems);
    for (std::size_t i = c * kChunkItems; i < end; ++i)
        if (items[i].kind == Item::Line)
            M4Fairu::ReadRecordLine(textOf(items[i]), parsed[i]);
}

void Batch::readChunk(std::size_t c)
{
    // Only this stage moves the front, so while chunks are left it stands at c.
    uint64_t k = claims_.load(std::memory_order_relaxed);
    // A failed exchange reloads k, so the loop sees a claim made meanwhile from the back and stops
    // once front and back meet.
    while ((k & 0xFFFFFFFFu) < (k >> 32)) {
        if (claims_.compare_exchange_weak(k, k + 1, std::memory_order_relaxed)) {
            readItems(c);
            return;
        }
    }
    // The acquire pairs with the release store in readChunkFromBack, so the parsed lines are
    // visible once the state is no longer kClaimed.
    chunk_[c].wait(kClaimed, std::memory_order_acquire);
    if (chunk_[c].load(std::memory_order_acquire) == kLeft)
        readItems(c);
}

bool Batch::readChunkFromBack()
{
    uint64_t k = claims_.load(std::memory_order_relaxed);
    while ((k & 0xFFFFFFFFu) < (k >> 32)) {
        if (claims_.compare_exchange_weak(k, k - (uint64_t(1) << 32), std::memory_order_relaxed)) {
            // k still holds the value before the exchange: a back end of 3 becomes 2, and the
            // chunk claimed is 2.
            const std::size_t c = (k >> 32) - 1;
            uint8_t state = kRead;
            try {
                readItems(c);
            } catch (...) {
                // Memory that ran out: the applying stage reads the chunk
                // again and meets the failure where it applies the lines.
                state = kLeft;
            }
            chunk_[c].store(state, std::memory_order_release);
            chunk_[c].notify_one();
            return true;
        }
    }
    return false;
}

Pipe::Pipe()
{
    end_.last = true;
    // At most three batches are in the ring, one is being filled and one is lent out, so returning
    // a batch in get never has to grow this list.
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
    // Room for a full batch from the start: growing the items moves them all.
    auto b = std::make_unique<Batch>();
    b->items.reserve(kBatchLines);
    b->parsed.reserve(kBatchLines);
    return b;
}

bool Pipe::waitForRoom(std::unique_lock<std::mutex> &lock, std::stop_token stop)
{
    changed_.wait(lock, stop, [&] { return stopped_ || count_ < ring_.size(); });
    // The wait also ends on a stop, so a return from it does not by itself mean there is room.
    return !stopped_ && !stop.stop_requested();
}

bool Pipe::readWaitingChunk(std::unique_lock<std::mutex> &lock)
{
    std::array<Batch *, kBatchesInFlight> waiting;
    const std::size_t n = count_;
    for (std::size_t i = 0; i < n; ++i)
        waiting[i] = ring_[(head_ + n - 1 - i) % ring_.size()].get();
    lock.unlock();
    bool read = false;
    for (std::size_t i = 0; i < n && !read; ++i)
        read = waiting[i]->readChunkFromBack();
    lock.lock();
    return read;
}

bool Pipe::put(std::stop_token stop, std::unique_ptr<Batch> batch)
{
    batch->openClaims();
    std::unique_lock lock(mutex_);
    // One chunk is read per turn, then the ring is checked again, so a freed slot is filled soon.
    // With no chunk left to claim, the loop ends and the thread sleeps in waitForRoom.
    while (count_ == ring_.size() && !stopped_ && !stop.stop_requested() && readWaitingChunk(lock)) {
    }
    if (!waitForRoom(lock, stop))
        return false;
    ring_[(head_ + count_++) % ring_.size()] = std::move(batch);
    changed_.notify_all();
    return true;
}

void Pipe::finish(std::stop_token stop, std::unique_ptr<Batch> batch, int failure) noexcept
{
    std::unique_lock lock(mutex_);
    // The batch is null when takeFree threw after the previous one was handed over.
    if (batch && batch->used > 0) {
        batch->openClaims();
        if (!waitForRoom(lock, stop))
            return;
        ring_[(head_ + count_++) % ring_.size()] = std::move(batch);
    }
    // Set only after the last batch is queued, and get looks at the count first, so the failure is
    // met after all the lines before it.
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

// Reads the files into batches until all are read, an error stops it, or
// the applying stage stops.
void readFiles(std::stop_token stop, const QString &folder, const QStringList &files,
               const Options &options, Pipe &pipe)
{
    std::unique_ptr<Batch> batch;
    int failure = 0;
    try {
        // The cap keeps the chunk count within the fixed chunk_ array: 256 items make 4 chunks.
        const std::size_t batchLines = std::min(options.batchLines, kBatchLines);
        batch = pipe.takeFree();
        // Checked after every item, so that no batch ever holds more.
        auto full = [&] { return batch->used >= batchLines || batch->textBytes >= kBatchBytes; };
        auto handOver = [&] {
            if (!pipe.put(stop, std::move(batch)))
                return false;
            batch = pipe.takeFree();
            return true;
        };
        for (const QString &name : files) {
            Item &file = batch->add();
            file.kind = Item::File;
            file.name = static_cast<uint32_t>(batch->names.size());
            // Set before the file is opened: the slot may be a reused one, and if opening throws,
            // this item is still handed on.
            file.dataFile = false;
            batch->names.push_back(name);
            if (options.beforeFile)
                options.beforeFile(name);
            platform::AnsiText::LineReader reader(folder + QLatin1Char('/') + name);
            file.dataFile = platform::ReadDataFileHeader(reader);
            // Copied because handOver may give away the batch that file refers into.
            const bool dataFile = file.dataFile;
            if (full() && !handOver())
                return;
            if (!dataFile)
                continue;
            reader.setLineLimit(std::min(options.lineLimit, M4Fairu::kMaxRecordLine));
            QByteArrayView line;
            while (reader.next(line)) {
                // The line is not copied: the batch holds the buffer it
                // stands in.
                if (batch->buffers.empty() || batch->buffers.back().constData() != reader.buffer().constData())
                    batch->buffers.push_back(reader.buffer());
                Item &item = batch->add();
                item.kind = Item::Line;
                item.length = static_cast<uint32_t>(line.size());
                item.text = line.data();
                batch->textBytes += static_cast<std::size_t>(line.size());
                if (full() && !handOver())
                    return;
            }
            // Small files may fill no batch, so without this check a stop could go unnoticed over
            // many of them.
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
    // Wakes a reader thread waiting for room, so that the join that follows in the thread member's
    // destructor can finish.
    pipe_.stop();
}

Batch &Reader::next()
{
    return pipe_.get();
}

} // namespace ScanPipeline
