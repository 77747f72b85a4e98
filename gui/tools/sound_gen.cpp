// vellmark_soundgen: synthesizes the game's 26 sounds (numbers 101..126) as
// 16-bit mono WAV files, run by the build before the sounds are embedded in
// the program's resources.
//
//   vellmark_soundgen OUT_DIR
//
// Every sound is made here from sine partials, filtered noise and envelopes;
// the same build always writes the same bytes (the noise has a fixed seed).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// A small deterministic noise source (xorshift), so the files never change.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

int Samples(double seconds) { return static_cast<int>(seconds * Rate); }

void Ensure(Buffer& b, std::size_t n) {
    if (b.size() < n) b.resize(n, 0.0);
}

// Adds `src` into `dst` starting at `at` seconds, scaled by `gain`.
void Mix(Buffer& dst, const Buffer& src, double at, double gain = 1.0) {
    const std::size_t off = static_cast<std::size_t>(std::max(0, Samples(at)));
    Ensure(dst, off + src.size());
    for (std::size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// Exponential decay with a short attack (seconds), the usual struck sound.
double Strike(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A struck tone made of partials: (ratio, gain, decay factor).
struct Partial {
    double ratio, gain, decay;
};
Buffer Bell(double freq, double seconds, double decay, const std::vector<Partial>& partials, double attack = 0.002) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        double v = 0;
        for (const auto& p : partials) v += p.gain * std::sin(2 * Pi * freq * p.ratio * t) * Strike(t, attack, decay * p.decay);
        b[i] = v;
    }
    return b;
}

// A soft chime: a sine with a gentle octave and twelfth.
Buffer Chime(double freq, double seconds, double decay) {
    return Bell(freq, seconds, decay, {{1, 1.0, 1.0}, {2, 0.35, 0.6}, {3, 0.12, 0.35}}, 0.004);
}

// A metallic bell with inharmonic partials (coins, the till, the exchange bell).
Buffer Metal(double freq, double seconds, double decay) {
    return Bell(freq, seconds, decay,
                {{1, 1.0, 1.0}, {2.76, 0.55, 0.7}, {5.40, 0.35, 0.45}, {8.93, 0.2, 0.3}, {13.34, 0.1, 0.2}}, 0.001);
}

// One-pole low-pass and high-pass filters; a band pass is one of each.
void Low_pass(Buffer& b, double cutoff) {
    const double a = 1 - std::exp(-2 * Pi * cutoff / Rate);
    double y = 0;
    for (double& x : b) {
        y += a * (x - y);
        x = y;
    }
}
void High_pass(Buffer& b, double cutoff) {
    const double rc = 1.0 / (2 * Pi * cutoff), dt = 1.0 / Rate, a = rc / (rc + dt);
    double prev_x = 0, y = 0;
    for (double& x : b) {
        y = a * (y + x - prev_x);
        prev_x = x;
        x = y;
    }
}
// A resonant band pass (biquad, constant peak gain).
void Band_pass(Buffer& b, double centre, double q) {
    const double w = 2 * Pi * centre / Rate, alpha = std::sin(w) / (2 * q);
    const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& x : b) {
        const double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        x = y;
    }
}

// A burst of noise with a struck envelope.
Buffer Noise_burst(Noise& n, double seconds, double attack, double decay) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = n.next() * Strike(static_cast<double>(i) / Rate, attack, decay);
    return b;
}

// A short knock: a low sine thump plus a band of noise (wood, dice, gavel).
Buffer Knock(Noise& n, double freq, double noise_centre, double decay, double noise_gain = 0.6) {
    Buffer tone = Bell(freq, decay * 6, decay, {{1, 1.0, 1.0}, {2.3, 0.3, 0.5}}, 0.0008);
    Buffer click = Noise_burst(n, decay * 4, 0.0005, decay * 0.5);
    Band_pass(click, noise_centre, 1.5);
    Mix(tone, click, 0, noise_gain * 3);
    return tone;
}

// A tone whose frequency follows f(t) (sirens, engines, drops).
Buffer Sweep(double seconds, const std::function<double(double)>& freq, const std::function<double(double)>& amp,
             const std::function<double(double)>& shape = [](double ph) { return std::sin(ph); }) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        phase += 2 * Pi * freq(t) / Rate;
        b[i] = shape(phase) * amp(t);
    }
    return b;
}

// The rattle of dice in a cup: many tiny knocks at random moments.
Buffer Rattle(Noise& n, double seconds, int knocks, double gain_falloff) {
    Buffer b(static_cast<std::size_t>(Samples(seconds)));
    for (int k = 0; k < knocks; ++k) {
        const double at = (k + 0.5 * (n.next() + 1)) * seconds / knocks;
        const double g = 0.5 + 0.5 * std::abs(n.next());
        Buffer knock = Knock(n, 700 + 500 * std::abs(n.next()), 2500 + 1500 * std::abs(n.next()), 0.006);
        const double fall = 1.0 - gain_falloff * at / seconds;
        Mix(b, knock, at, g * fall);
    }
    Low_pass(b, 6000);
    return b;
}

// Fades the last `seconds` out and the first millisecond in, and scales the
// peak to `peak` (0..1).
void Finish(Buffer& b, double peak, double fade = 0.02) {
    const int in = Samples(0.001), out = Samples(fade);
    for (int i = 0; i < in && i < static_cast<int>(b.size()); ++i) b[static_cast<std::size_t>(i)] *= static_cast<double>(i) / in;
    for (int i = 0; i < out && i < static_cast<int>(b.size()); ++i) b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<double>(i) / out;
    double m = 0;
    for (double x : b) m = std::max(m, std::abs(x));
    if (m > 0)
        for (double& x : b) x *= peak / m;
}

// Note frequencies (A4 = 440).
double Note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }
constexpr int C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22, C4 = -9, E4 = -5, G4 = -2,
              A4 = 0, D4 = -7, F4 = -4;

// ---- the 26 sounds ----

Buffer Baccarat() {  // dice 21: two dice knocked on the felt and a light casino arpeggio
    Noise n(101);
    Buffer b;
    Mix(b, Knock(n, 520, 3200, 0.01), 0.0, 0.8);
    Mix(b, Knock(n, 610, 3600, 0.01), 0.07, 0.7);
    Mix(b, Knock(n, 560, 3000, 0.008), 0.15, 0.4);
    const int notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Mix(b, Chime(Note(notes[i]), 0.7, 0.25), 0.22 + 0.07 * i, 0.45);
    Finish(b, 0.8);
    return b;
}

Buffer Vellmark_card() {  // the chance card: a paper swish and a bright two-note chime
    Noise n(102);
    Buffer swish = Noise_burst(n, 0.25, 0.08, 0.06);
    High_pass(swish, 1500);
    Low_pass(swish, 7000);
    Buffer b;
    Mix(b, swish, 0, 0.6);
    Mix(b, Chime(Note(E6), 0.8, 0.3), 0.16, 0.6);
    Mix(b, Chime(Note(B5 + 12), 0.9, 0.35), 0.28, 0.55);
    Finish(b, 0.75);
    return b;
}

Buffer Bonds() {  // the bond drawing: a lottery drum turning, then three ascending bells
    Noise n(103);
    Buffer b = Rattle(n, 0.45, 14, 0.3);
    for (auto& x : b) x *= 0.5;
    const int notes[] = {G5, C6, E6};
    for (int i = 0; i < 3; ++i) Mix(b, Metal(Note(notes[i]) * 0.5, 0.8, 0.35), 0.45 + 0.12 * i, 0.5);
    Finish(b, 0.8);
    return b;
}

Buffer Car_race() {  // a racing car passing: a rough engine whose pitch rises, with a Doppler fall
    Noise n(104);
    const double len = 1.8;
    Buffer engine = Sweep(
        len, [](double t) { return t < 1.1 ? 70 + 110 * t : 191 - 60 * (t - 1.1); },
        [len](double t) { return std::min(1.0, t / 0.15) * (t < 1.1 ? 0.6 + 0.4 * t / 1.1 : 1.0 - 0.8 * (t - 1.1) / (len - 1.1)); },
        [](double ph) {  // a sawtooth with its corners rounded: the engine's buzz
            const double s = std::fmod(ph, 2 * Pi) / Pi - 1;
            return 0.7 * s + 0.3 * std::sin(2 * ph);
        });
    Low_pass(engine, 1800);
    Buffer rumble = Noise_burst(n, len, 0.2, 1.5);
    Low_pass(rumble, 400);
    Mix(engine, rumble, 0, 0.5);
    Finish(engine, 0.75, 0.1);
    return engine;
}

Buffer Cheer() {  // the Hall of Fame: a crowd's cheer with a rising fanfare
    Noise n(105);
    Buffer crowd = Noise_burst(n, 1.6, 0.25, 0.9);
    Band_pass(crowd, 1200, 0.7);
    // The crowd swells with many voices: slow random amplitude.
    double wob = 0;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        if (i % 400 == 0) wob = 0.7 + 0.3 * n.next();
        crowd[i] *= wob;
    }
    Buffer b;
    Mix(b, crowd, 0, 0.5);
    const int notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Mix(b, Bell(Note(notes[i]), 0.9, 0.4, {{1, 1, 1}, {2, 0.5, 0.8}, {3, 0.3, 0.6}, {4, 0.15, 0.5}}), 0.1 * i, 0.4);
    Finish(b, 0.8, 0.2);
    return b;
}

Buffer Click() {  // a crisp, short button click
    Noise n(106);
    Buffer b = Knock(n, 1800, 4500, 0.004, 0.8);
    b.resize(static_cast<std::size_t>(Samples(0.05)));
    Finish(b, 0.6, 0.01);
    return b;
}

Buffer Court() {  // the judge's gavel: two wooden knocks
    Noise n(107);
    Buffer b;
    Mix(b, Knock(n, 180, 900, 0.04, 0.9), 0.0, 1.0);
    Mix(b, Knock(n, 170, 850, 0.05, 0.9), 0.32, 1.0);
    Low_pass(b, 3000);
    Finish(b, 0.85);
    return b;
}

Buffer Cup_shake(std::uint32_t seed, double seconds, int knocks) {  // dice shaken in the cup
    Noise n(seed);
    Buffer b = Rattle(n, seconds, knocks, 0.2);
    Buffer body = Noise_burst(n, seconds, seconds * 0.3, seconds * 0.6);
    Band_pass(body, 400, 1.0);
    Mix(b, body, 0, 0.3);
    Finish(b, 0.7, 0.04);
    return b;
}

Buffer Cup_throw(std::uint32_t seed, double shake, int knocks, int bounces) {  // shaking, then the dice rolling out
    Noise n(seed);
    Buffer b = Cup_shake(seed + 7, shake, knocks);
    double at = shake + 0.03;
    double gap = 0.09;
    for (int i = 0; i < bounces; ++i) {
        Mix(b, Knock(n, 480 + 60 * i, 3000, 0.008), at, 0.9 - 0.12 * i);
        at += gap;
        gap *= 0.8;
    }
    Finish(b, 0.8);
    return b;
}

Buffer Electricity() {  // the power plant: a mains hum with sparks
    Noise n(114);
    const double len = 1.0;
    Buffer hum = Sweep(
        len, [](double) { return 100.0; }, [len](double t) { return std::min(1.0, t / 0.05) * std::min(1.0, (len - t) / 0.2); },
        [](double ph) { return 0.6 * std::sin(ph) + 0.3 * std::sin(3 * ph) + 0.2 * std::sin(5 * ph); });
    Buffer b;
    Mix(b, hum, 0, 0.5);
    for (int i = 0; i < 7; ++i) {
        Buffer spark = Noise_burst(n, 0.03, 0.0005, 0.006);
        High_pass(spark, 3000);
        Mix(b, spark, 0.08 + 0.12 * i + 0.03 * n.next(), 0.8);
    }
    Finish(b, 0.75);
    return b;
}

Buffer Insider() {  // the insider tip: a hushed "psst" and a soft, mysterious minor chord
    Noise n(115);
    Buffer psst = Noise_burst(n, 0.3, 0.05, 0.08);
    High_pass(psst, 3500);
    Buffer b;
    Mix(b, psst, 0, 0.5);
    const int chord[] = {D4, F4, A4};
    for (int i = 0; i < 3; ++i) {
        Buffer tone = Sweep(
            1.1, [f = Note(chord[i])](double t) { return f * (1 + 0.004 * std::sin(2 * Pi * 5 * t)); },
            [](double t) { return std::min(1.0, t / 0.15) * std::exp(-t / 0.5); });
        Mix(b, tone, 0.2 + 0.05 * i, 0.35);
    }
    Finish(b, 0.7, 0.1);
    return b;
}

Buffer Lucky_coin() {  // the lucky penny: a coin ringing as it spins and settles
    Noise n(116);
    Buffer b;
    double at = 0, gap = 0.16;
    for (int i = 0; i < 7; ++i) {
        Mix(b, Metal(2400, 0.4, 0.12), at, 0.9 - 0.1 * i);
        at += gap;
        gap *= 0.72;
    }
    Mix(b, Metal(2400, 0.8, 0.4), at, 0.5);
    Finish(b, 0.7);
    return b;
}

Buffer Message() {  // the message window: a friendly two-tone chime
    Buffer b;
    Mix(b, Chime(Note(E5 + 12), 0.6, 0.22), 0, 0.6);
    Mix(b, Chime(Note(B5), 0.8, 0.3), 0.11, 0.55);
    Finish(b, 0.7);
    return b;
}

Buffer No_pay() {  // nothing to pay (or nothing won): a gentle falling two-note "womp"
    Buffer b;
    auto womp = [](double f) {
        return Sweep(
            0.32, [f](double t) { return f * (1 - 0.12 * t); }, [](double t) { return std::min(1.0, t / 0.02) * std::exp(-t / 0.18); },
            [](double ph) { return std::sin(ph) + 0.25 * std::sin(2 * ph); });
    };
    Mix(b, womp(Note(E4)), 0, 0.7);
    Mix(b, womp(Note(C4)), 0.22, 0.8);
    Low_pass(b, 2500);
    Finish(b, 0.7);
    return b;
}

Buffer Pay() {  // the cash register: the drawer's mechanical clack, then the bell
    Noise n(119);
    Buffer b;
    Mix(b, Knock(n, 300, 2000, 0.012, 1.0), 0, 0.7);
    Mix(b, Knock(n, 260, 1800, 0.015, 1.0), 0.06, 0.6);
    Buffer slide = Noise_burst(n, 0.12, 0.02, 0.05);
    Band_pass(slide, 1200, 2);
    Mix(b, slide, 0.09, 0.4);
    Mix(b, Metal(Note(E6 + 5), 1.0, 0.35), 0.17, 0.9);
    Mix(b, Metal(Note(A5 + 12), 0.9, 0.3), 0.19, 0.4);
    Finish(b, 0.8);
    return b;
}

Buffer Robbery() {  // the robbery: a short two-tone alarm
    Buffer b;
    for (int i = 0; i < 4; ++i) {
        const double f = i % 2 ? 660 : 880;
        Buffer tone = Sweep(
            0.18, [f](double) { return f; }, [](double t) { return std::min(1.0, t / 0.01) * std::min(1.0, (0.18 - t) / 0.02); },
            [](double ph) { return 0.7 * std::sin(ph) + 0.3 * std::sin(3 * ph); });
        Mix(b, tone, 0.19 * i, 0.6);
    }
    Low_pass(b, 5000);
    Finish(b, 0.65);
    return b;
}

Buffer Stock() {  // the share dividend: the exchange's bell rung twice
    Buffer b;
    Mix(b, Metal(Note(A4), 1.4, 0.55), 0, 0.8);
    Mix(b, Metal(Note(A4), 1.2, 0.5), 0.35, 0.7);
    Low_pass(b, 7000);
    Finish(b, 0.8, 0.15);
    return b;
}

Buffer Sw_luck() {  // a lucky event: a bright major fanfare with a final sparkle
    Buffer b;
    const int notes[] = {C5, E5, G5, C6, E6};
    for (int i = 0; i < 5; ++i)
        Mix(b, Bell(Note(notes[i]), 0.6, 0.25, {{1, 1, 1}, {2, 0.4, 0.7}, {3, 0.25, 0.5}, {5, 0.08, 0.3}}), 0.08 * i, 0.5);
    Mix(b, Chime(Note(G6), 0.8, 0.3), 0.45, 0.35);
    Finish(b, 0.75);
    return b;
}

Buffer Token_step() {  // the token's step: a soft wooden tap
    Noise n(123);
    Buffer b = Knock(n, 900, 2600, 0.006, 0.5);
    b.resize(static_cast<std::size_t>(Samples(0.07)));
    Finish(b, 0.45, 0.01);
    return b;
}

Buffer Token_arrive() {  // the token arrives: a firmer tap and a tiny chime
    Noise n(124);
    Buffer b = Knock(n, 700, 2200, 0.01, 0.6);
    Mix(b, Chime(Note(G5 + 12), 0.35, 0.12), 0.03, 0.35);
    Finish(b, 0.55);
    return b;
}

Buffer Vacation() {  // the vacation: a warm steel-drum phrase and a wave washing in
    Noise n(125);
    Buffer b;
    const int notes[] = {G4, C5, E5, G5};
    for (int i = 0; i < 4; ++i)
        Mix(b, Bell(Note(notes[i]), 0.8, 0.3, {{1, 1, 1}, {2, 0.6, 0.6}, {3.01, 0.2, 0.4}, {4.2, 0.1, 0.3}}), 0.12 * i, 0.45);
    Buffer wave = Noise_burst(n, 1.2, 0.5, 0.35);
    Low_pass(wave, 1500);
    High_pass(wave, 200);
    Mix(b, wave, 0.2, 0.35);
    Finish(b, 0.75, 0.2);
    return b;
}

Buffer Water() {  // the water plant: three water drops
    Buffer b;
    const double freqs[] = {900, 1200, 1050};
    for (int i = 0; i < 3; ++i) {
        Buffer drop = Sweep(
            0.12, [f = freqs[i]](double t) { return f * (1 + 6 * t); }, [](double t) { return std::min(1.0, t / 0.003) * std::exp(-t / 0.035); });
        Mix(b, drop, 0.16 * i, 0.7);
    }
    Finish(b, 0.7);
    return b;
}

// ---- the WAV file ----

void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool Write_wav(const std::string& path, const Buffer& b) {
    std::vector<unsigned char> out;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(b.size() * 2);
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, 36 + data_bytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, Rate);
    Put32(out, Rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, data_bytes);
    for (double x : b) {
        const long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellmark_soundgen OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Sound n is number 101 + its place in this list.
    const std::vector<std::pair<const char*, std::function<Buffer()>>> sounds = {
        {"baccarat", Baccarat},
        {"vellmarkcard", Vellmark_card},
        {"bonds", Bonds},
        {"carrace", Car_race},
        {"cher", Cheer},
        {"click", Click},
        {"court", Court},
        {"cupdic11", [] { return Cup_shake(108, 0.5, 16); }},
        {"cupdic12", [] { return Cup_shake(109, 0.7, 22); }},
        {"cupdice1", [] { return Cup_throw(110, 0.45, 14, 3); }},
        {"cupdice2", [] { return Cup_throw(111, 0.6, 18, 4); }},
        {"cupdice3", [] { return Cup_throw(112, 0.35, 11, 3); }},
        {"cupdice4", [] { return Cup_throw(113, 0.75, 24, 5); }},
        {"el", Electricity},
        {"insider", Insider},
        {"luckcoin", Lucky_coin},
        {"message", Message},
        {"nopay", No_pay},
        {"pay", Pay},
        {"robbery", Robbery},
        {"stock", Stock},
        {"swluck", Sw_luck},
        {"token1", Token_step},
        {"token2", Token_arrive},
        {"vacation", Vacation},
        {"water", Water},
    };
    for (const auto& [name, make] : sounds) {
        const std::string path = dir + "/" + name + ".wav";
        if (!Write_wav(path, make())) {
            std::fprintf(stderr, "vellmark_soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
