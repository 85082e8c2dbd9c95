// A sound server of the test's own: PulseAudio with one null sink, in a fresh folder, reached by
// a Unix socket there (no TCP, nothing of the machine's). A browser that has no sound device
// otherwise (firefox-esr on a machine without one keeps every audio context suspended) plays
// into it through PULSE_SERVER. Resolves to {server, stop}: the value for PULSE_SERVER.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function startSoundServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblegrid-pulse-'));
  const socket = path.join(dir, 'native');
  fs.mkdirSync(path.join(dir, 'home'));
  fs.mkdirSync(path.join(dir, 'run'), {mode: 0o700});
  const child = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
    '--disable-shm=yes', '-L', 'module-null-sink sink_name=silent',
    '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  {env: {...process.env, HOME: path.join(dir, 'home'), XDG_RUNTIME_DIR: path.join(dir, 'run')},
    stdio: ['ignore', 'ignore', 'pipe']});
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  const stop = () => {
    if (child.exitCode === null) child.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  };
  for (let i = 0; i < 100 && child.exitCode === null; i++) {
    if (fs.existsSync(socket)) return {server: `unix:${socket}`, stop};
    await sleep(100);
  }
  stop();
  throw new Error(`pulseaudio did not come up: ${errors.trim().split('\n').slice(-3).join('; ')}`);
}
