"""Short-time objective intelligibility (STOI) of speech in a mix against the same speech
alone, after C. H. Taal, R. C. Hendriks, R. Heusdens and J. Jensen, "An Algorithm for
Intelligibility Prediction of Time-Frequency Weighted Noisy Speech", IEEE Transactions on
Audio, Speech, and Language Processing 19 (7), 2011, pp. 2125-2136.

Both signals are taken to 10 kHz; frames of 256 samples (Hann window, half overlapping) in
which the clean speech is more than 40 dB under its loudest frame are dropped from both; the
rest is split into 15 one-third octave bands from 150 Hz; over every 30 frames (384 ms) each
band of the mix is scaled to the clean band's energy, clipped at 15 dB above it, and the two
are correlated. The score is the mean correlation, from 0 (nothing understood) to 1.
A word shorter than 30 frames of speech (a single "Cool!" holds 28) is scored over segments as
long as its speech, down to 15 frames; the published measure is made for sentences and has
no score for it at all."""
import numpy as np
from scipy.signal import resample_poly

FS = 10000
FRAME = 256
FFT = 512
BANDS = 15
LOWEST = 150.0
SEGMENT = 30
BETA = -15.0
DYNAMIC_RANGE = 40.0


def _window():
    return np.hanning(FRAME + 2)[1:-1]


def _frames(x):
    hop = FRAME // 2
    count = max(0, 1 + (len(x) - FRAME) // hop)
    return np.array([x[i * hop:i * hop + FRAME] * _window() for i in range(count)])


def _drop_silence(x, y):
    """Both signals rebuilt from only the frames where the clean one is within 40 dB of its
    loudest frame."""
    fx, fy = _frames(x), _frames(y)
    energy = 20 * np.log10(np.linalg.norm(fx, axis=1) + np.finfo(float).eps)
    keep = energy > energy.max() - DYNAMIC_RANGE
    fx, fy = fx[keep], fy[keep]
    hop = FRAME // 2
    n = (len(fx) - 1) * hop + FRAME if len(fx) else 0
    xs, ys = np.zeros(n), np.zeros(n)
    for i in range(len(fx)):
        xs[i * hop:i * hop + FRAME] += fx[i]
        ys[i * hop:i * hop + FRAME] += fy[i]
    return xs, ys


def _third_octaves():
    freqs = np.linspace(0, FS, FFT + 1)[:FFT // 2 + 1]
    k = np.arange(BANDS)
    low = LOWEST * 2.0 ** ((2 * k - 1) / 6.0)
    high = LOWEST * 2.0 ** ((2 * k + 1) / 6.0)
    bands = np.zeros((BANDS, len(freqs)))
    for i in range(BANDS):
        lo = int(np.argmin((freqs - low[i]) ** 2))
        hi = int(np.argmin((freqs - high[i]) ** 2))
        bands[i, lo:hi] = 1
    return bands


def _spectrum(x):
    return np.abs(np.fft.rfft(_frames(x), n=FFT, axis=1)).T  # (bins, frames)


def stoi(clean, mixed, rate):
    """The STOI score of `mixed` against `clean` (same length and rate, mono)."""
    clean = np.asarray(clean, dtype=np.float64)
    mixed = np.asarray(mixed, dtype=np.float64)
    if rate != FS:
        clean = resample_poly(clean, FS, rate)
        mixed = resample_poly(mixed, FS, rate)
    x, y = _drop_silence(clean, mixed)
    bands = _third_octaves()
    X = np.sqrt(bands @ _spectrum(x) ** 2)
    Y = np.sqrt(bands @ _spectrum(y) ** 2)
    frames = X.shape[1]
    segment = min(SEGMENT, frames)
    if segment < SEGMENT // 2:
        raise ValueError("too little speech for STOI: %d frames, at least %d needed" % (frames, SEGMENT // 2))
    clip = 10 ** (-BETA / 20.0)
    scores = []
    for m in range(segment, frames + 1):
        xs = X[:, m - segment:m]
        ys = Y[:, m - segment:m]
        alpha = np.linalg.norm(xs, axis=1, keepdims=True) / (np.linalg.norm(ys, axis=1, keepdims=True) + 1e-12)
        yn = np.minimum(ys * alpha, xs * (1 + clip))
        xc = xs - xs.mean(axis=1, keepdims=True)
        yc = yn - yn.mean(axis=1, keepdims=True)
        num = (xc * yc).sum(axis=1)
        den = np.linalg.norm(xc, axis=1) * np.linalg.norm(yc, axis=1) + 1e-12
        scores.append(num / den)
    return float(np.mean(scores))
