// Put in every page before its own scripts: a record of what the page asks
// of WebAudio (each buffer source's start, with its buffer's length and
// rate, and its stop), in window.pinoramaSounds, for the tests.  A buffer
// shorter than a second (a tone, not the speech) is read too: its first
// channel's peak and its crossings of zero, which tell its pitch.
(function () {
  const sounds = [];
  window.pinoramaSounds = sounds;
  const proto = AudioBufferSourceNode.prototype;
  const start = proto.start;
  const stop = proto.stop;
  proto.start = function (when, offset, duration) {
    const buffer = this.buffer;
    this._record = {
      at: performance.now(), offset: offset || 0, duration: duration === undefined ? null : duration,
      loop: this.loop, rate: buffer ? buffer.sampleRate : 0, frames: buffer ? buffer.length : 0,
      channels: buffer ? buffer.numberOfChannels : 0, stoppedAt: null,
      gain: this._gainNode ? this._gainNode.gain.value : null,
    };
    if (buffer && buffer.duration < 1) {
      const samples = buffer.getChannelData(0);
      let peak = 0;
      let crossings = 0;
      for (let i = 0; i < samples.length; i++) {
        peak = Math.max(peak, Math.abs(samples[i]));
        if (i > 0 && (samples[i - 1] < 0) !== (samples[i] < 0)) crossings++;
      }
      this._record.peak = peak;
      this._record.crossings = crossings;
    }
    sounds.push(this._record);
    return start.apply(this, arguments);
  };
  proto.stop = function () {
    if (this._record && this._record.stoppedAt === null) this._record.stoppedAt = performance.now();
    return stop.apply(this, arguments);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target) {
    if (this instanceof AudioBufferSourceNode && target instanceof GainNode) this._gainNode = target;
    return connect.apply(this, arguments);
  };
})();
