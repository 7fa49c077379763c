// The game's sound output inside the audio thread: plays the 44.1 kHz stereo
// chunks that the page posts, in order, resampled to the context's rate when
// that differs; silence while none is queued.
class TorivelaOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.position = 0; // read position inside chunks[0], in source frames
    this.step = 44100 / sampleRate;
    this.port.onmessage = (event) => this.chunks.push(event.data);
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    for (let i = 0; i < left.length; ++i) {
      while (this.chunks.length && this.position >= this.chunks[0].left.length) {
        this.position -= this.chunks[0].left.length;
        this.chunks.shift();
      }
      if (!this.chunks.length) {
        left[i] = 0;
        right[i] = 0;
        continue;
      }
      const chunk = this.chunks[0];
      const index = Math.floor(this.position);
      left[i] = chunk.left[index];
      right[i] = chunk.right[index];
      this.position += this.step;
    }
    return true;
  }
}

registerProcessor('torivela-output', TorivelaOutput);
