// A sample bank (.vsb): the bulk of a payload grown for the installation benchmark. It holds
// what a real bank would, in turn: a module definition for a voice, then the voice's wave, 16-bit
// samples of a few partials with a little noise, so that it packs about as the real ones do
// (the text well, the waves barely).
#include "payload/generator/payload_files.h"
#include "payload/generator/payload_text.h"

namespace vl::payload {

std::string SampleBank(const std::string& name) {
    Random random(name);
    std::string bank = "VSB1";
    for (int voice = 0; bank.size() < kSampleBankSize; ++voice) {
        bank += ModuleFile(name + "\\Voice " + std::to_string(voice) + ".vmd");
        const long long period = random.between(40, 400);
        const int samples = random.between(4096, 16384);
        const int partials = random.between(1, 4);
        for (int i = 0; i < samples; ++i) {
            long long value = 0;
            for (int p = 1; p <= partials; ++p)
                value += SineSample(i * p, period) / (p * partials);
            value += random.between(-2, 2);
            const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
            bank += static_cast<char>(sample & 0xFF);
            bank += static_cast<char>(sample >> 8);
        }
    }
    bank.resize(kSampleBankSize);
    return bank;
}

}  // namespace vl::payload
