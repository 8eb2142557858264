/* Runs a test signal through the lowpass filter designed while this program
 * was built (lowpass.h, from lowpass.json) in Q15 fixed point, as a small
 * signal processor would, and measures what the filter does to each tone.
 *
 * The signal, sampled at 48 kHz as 16-bit integers, is a 1 kHz tone in the
 * passband plus a 12 kHz tone in the stopband. Each output sample sums the
 * products word x sample in a 32-bit accumulator, then rounds and shifts it
 * right by 15 bits: the words are Q15 fractions (word / 32768).
 *
 * The words are the filter's coefficients times a scale that takes the
 * largest of them to the edge of the 16-bit range, so the output carries that
 * scale as a gain (the header's comment gives it). The gains printed are
 * relative to the filter's gain at 0 Hz, the sum of its words, which is that
 * scale times a passband gain of about 1.
 *
 * The exit status is 1 when the filter does not do what lowpass.json asks:
 * a passband gain more than 1 dB away from that at 0 Hz, or a stopband tone
 * less than 50 dB down. */

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "lowpass.h"

#define SAMPLING_RATE 48000.0
#define PASSBAND_HZ 1000.0
#define STOPBAND_HZ 12000.0

/* The tones are measured over 0.1 s, a whole number of periods of both, so
 * that neither leaks into the measurement of the other. */
#define MEASURED 4800
/* The first LOWPASS_LENGTH - 1 outputs come before the delay line is full. */
#define SETTLING (LOWPASS_LENGTH - 1)
#define SAMPLES (SETTLING + MEASURED)

static const double kPi = 3.14159265358979323846;

/* The amplitude of the tone of `frequency` Hz in x[first] .. x[first +
 * MEASURED - 1]: one bin of a discrete Fourier transform. */
static double tone_amplitude(const int16_t *x, int first, double frequency) {
  double re = 0.0;
  double im = 0.0;
  for (int n = 0; n < MEASURED; ++n) {
    const double phase = 2.0 * kPi * frequency * n / SAMPLING_RATE;
    re += x[first + n] * cos(phase);
    im -= x[first + n] * sin(phase);
  }
  return 2.0 * sqrt(re * re + im * im) / MEASURED;
}

static double decibels(double ratio) { return 20.0 * log10(ratio); }

int main(void) {
  int32_t word_sum = 0;
  int32_t magnitude_sum = 0;
  for (int k = 0; k < LOWPASS_LENGTH; ++k) {
    word_sum += lowpass[k];
    magnitude_sum += abs(lowpass[k]);
  }
  if (word_sum <= 0) {
    printf("lowpass.h: %d taps that do not pass 0 Hz: not a lowpass filter\n", LOWPASS_LENGTH);
    return 1;
  }

  /* The accumulator cannot overflow while no input sample exceeds `peak`,
   * whatever the signal. The tones share it, the stopband tone taking three
   * quarters, so that what the filter leaves of it stands well above the
   * rounding of the output. */
  int32_t peak = (INT32_MAX - (1 << 14)) / magnitude_sum;
  if (peak > INT16_MAX) peak = INT16_MAX;
  const int32_t passband_amplitude = peak / 4;
  const int32_t stopband_amplitude = peak / 4 * 3;
  static int16_t input[SAMPLES];
  for (int n = 0; n < SAMPLES; ++n) {
    const double t = n / SAMPLING_RATE;
    input[n] = (int16_t)(lround(passband_amplitude * sin(2.0 * kPi * PASSBAND_HZ * t)) +
                         lround(stopband_amplitude * sin(2.0 * kPi * STOPBAND_HZ * t)));
  }

  /* output[n] = the sum of lowpass[k] * input[n - k], in Q15. */
  static int16_t output[SAMPLES];
  int clipped = 0;
  for (int n = SETTLING; n < SAMPLES; ++n) {
    int32_t accumulator = 0;
    for (int k = 0; k < LOWPASS_LENGTH; ++k) accumulator += (int32_t)lowpass[k] * input[n - k];
    /* Rounded to the nearest step (>> of a negative value shifts in ones on
     * every common compiler), then saturated to 16 bits. */
    accumulator = (accumulator + (1 << 14)) >> 15;
    if (accumulator > INT16_MAX || accumulator < INT16_MIN) {
      ++clipped;
      accumulator = accumulator > INT16_MAX ? INT16_MAX : INT16_MIN;
    }
    output[n] = (int16_t)accumulator;
  }
  if (clipped > 0) {
    printf("%d output samples clipped: lower the amplitude of the tones\n", clipped);
    return 1;
  }

  const double scale_db = decibels(word_sum / 32768.0);
  const double passband_db = decibels(tone_amplitude(output, SETTLING, PASSBAND_HZ) /
                                      tone_amplitude(input, SETTLING, PASSBAND_HZ)) -
                             scale_db;
  const double stopband_db = scale_db - decibels(tone_amplitude(output, SETTLING, STOPBAND_HZ) /
                                                 tone_amplitude(input, SETTLING, STOPBAND_HZ));

  printf("lowpass.h: %d taps in Q15, delay %d samples\n", LOWPASS_LENGTH,
         (LOWPASS_LENGTH - 1) / 2);
  printf("gain at 0 Hz (the words' scale): %+.2f dB; the gains below are relative to it\n",
         scale_db);
  printf("passband gain at %.0f Hz: %+.2f dB\n", PASSBAND_HZ, passband_db);
  printf("stopband attenuation at %.0f Hz: %.1f dB\n", STOPBAND_HZ, stopband_db);

  if (!(fabs(passband_db) <= 1.0 && stopband_db >= 50.0)) {
    printf("FAILED: wanted a passband gain within 1 dB and a stopband at least 50 dB down\n");
    return 1;
  }
  return 0;
}
