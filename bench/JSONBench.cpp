// Cost of reading a probe report through the JSON layer, against parsing the
// same bytes with Boost.JSON alone: parseData plus the reads the probe does
// should stay within 1.5 times the bare parse.
#include "json/JSON.h"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>

using tonvale::JSON;

namespace {

// A report shaped like the sniffer's -show_format -show_streams output.
std::string probeReport(int streamCount)
{
    // Stream i takes row i % 4 of all three tables at once, so its type, codec and language stay
    // matched: stream 5 gets k = 1, which is audio, aac and eng; two rows of four are audio, so
    // 100 of the 200 streams are.
    static const char *const types[] = {"video", "audio", "subtitle", "audio"};
    static const char *const codecs[] = {"h264", "aac", "subrip", "ac3"};
    static const char *const languages[] = {"und", "eng", "fre", "ger"};
    // The text is indented and broken into lines, so the whitespace is part of the bytes both
    // benchmarks parse and count.
    std::string text = "{\n    \"streams\": [\n";
    for (int i = 0; i < streamCount; ++i) {
        const int k = i % 4;
        text += "        {\n";
        text += "            \"index\": " + std::to_string(i) + ",\n";
        text += std::string("            \"codec_name\": \"") + codecs[k] + "\",\n";
        text += "            \"codec_long_name\": \"Some codec with a long descriptive name\",\n";
        text += "            \"profile\": \"LC\",\n";
        text += std::string("            \"codec_type\": \"") + types[k] + "\",\n";
        text += "            \"codec_tag_string\": \"mp4a\",\n";
        text += "            \"codec_tag\": \"0x6134706d\",\n";
        text += "            \"sample_fmt\": \"fltp\",\n";
        text += "            \"sample_rate\": \"48000\",\n";
        text += "            \"channels\": 2,\n";
        text += "            \"channel_layout\": \"stereo\",\n";
        text += "            \"bits_per_sample\": 0,\n";
        // The id is "0x" followed by the decimal i + 1, so stream 10 gets "0x11"; it is only text
        // and is never read back.
        text += "            \"id\": \"0x" + std::to_string(i + 1) + "\",\n";
        text += "            \"r_frame_rate\": \"0/0\",\n";
        text += "            \"avg_frame_rate\": \"0/0\",\n";
        text += "            \"time_base\": \"1/48000\",\n";
        text += "            \"start_pts\": 0,\n";
        text += "            \"start_time\": \"0.000000\",\n";
        text += "            \"duration_ts\": 288000000,\n";
        text += "            \"duration\": \"6000.000000\",\n";
        text += "            \"bit_rate\": \"192000\",\n";
        text += "            \"nb_frames\": \"281250\",\n";
        text += "            \"extradata_size\": 2,\n";
        text += "            \"disposition\": {\"default\": 1, \"dub\": 0, \"original\": 0, \"comment\": 0, "
                "\"lyrics\": 0, \"karaoke\": 0, \"forced\": 0, \"hearing_impaired\": 0, \"visual_impaired\": 0, "
                "\"clean_effects\": 0, \"attached_pic\": 0, \"timed_thumbnails\": 0},\n";
        text += std::string("            \"tags\": {\"language\": \"") + languages[k]
            + "\", \"handler_name\": \"SoundHandler\", \"vendor_id\": \"[0][0][0][0]\"}\n";
        // A comma follows every stream but the last, which keeps the array valid; with streamCount
        // 0 the array is empty.
        text += i + 1 < streamCount ? "        },\n" : "        }\n";
    }
    // nb_streams repeats streamCount, so the format entry matches the array.
    text += "    ],\n    \"format\": {\"filename\": \"movie.mkv\", \"nb_streams\": " + std::to_string(streamCount)
        + ", \"format_name\": \"matroska,webm\", \"duration\": \"6000.000000\", \"size\": \"1234567890\", "
          "\"bit_rate\": \"1646090\", \"tags\": {\"title\": \"Movie\", \"encoder\": \"libebml\"}}\n}\n";
    return text;
}

const std::string &report()
{
    // The report is built once, on the first call, so building it stays out of every timed loop.
    static const std::string text = probeReport(200);
    return text;
}

void boostParse(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration parses the whole report again, and DoNotOptimize keeps the unused tree
        // from being removed.
        boost::json::value tree = boost::json::parse(report());
        benchmark::DoNotOptimize(tree);
    }
    // Both benchmarks report the same bytes per iteration, so their throughputs can be compared
    // directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(report().size()));
}

void parseDataAndReads(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration parses the report again and then does the probe's reads, so the figure
        // covers parsing plus lookups.
        const JSON doc = JSON::parseData(report());
        // doc["streams"] is looked up again on every read below, and that repeated lookup is part
        // of what is measured.
        const std::size_t count = doc["streams"].count();
        std::size_t audio = 0;
        std::int64_t indexSum = 0;
        std::size_t textBytes = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const JSON stream = doc["streams"][static_cast<std::int64_t>(i)];
            const std::string type = stream["codec_type"].stringValue();
            // The comparison adds 1 or 0, so with the tables above this gives 100 for 200 streams.
            audio += stream["codec_type"] == "audio";
            textBytes += type.size() + stream["codec_name"].stringValue().size();
            indexSum += stream["index"].intValue();
            // This reads the same stream's language through a key path that starts at the document
            // root, not at the stream, so path lookup is measured too.
            textBytes += doc[{"streams", static_cast<std::int64_t>(i), "tags", "language"}].stringValue().size();
        }
        benchmark::DoNotOptimize(audio);
        benchmark::DoNotOptimize(indexSum);
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(report().size()));
}

BENCHMARK(boostParse)->Name("boost_parse");
BENCHMARK(parseDataAndReads)->Name("parseData_and_reads");

// Keeps every run's time per iteration so the ratio can be printed after them.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Only plain iteration runs are kept, not aggregates such as mean or median; a name seen
        // again replaces the time stored before.
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        // The runs are still passed to the console reporter, so the usual table is printed.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the program with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::cout << "report size: " << report().size() << " bytes\n";
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto baseline = reporter.realTime.find("boost_parse");
    const auto layer = reporter.realTime.find("parseData_and_reads");
    // A filter can leave out either benchmark, so the ratio is printed only when both ran and the
    // baseline is above zero, which rules out a division by zero; 1.2 against 0.8 prints 1.50, the
    // limit given above.
    if (baseline != reporter.realTime.end() && layer != reporter.realTime.end() && baseline->second > 0)
        std::cout << "ratio parseData+reads / boost parse: " << std::fixed << std::setprecision(2)
                  << layer->second / baseline->second << "\n";
    return 0;
}
