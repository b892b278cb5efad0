#!/usr/bin/env bash
# A Slurm cluster of one node for the length of one command: munged, slurmctld and slurmd with
# their configuration, keys, state and logs in <folder>, the node at 127.0.0.1 with this
# machine's CPUs, no accounting database. Runs <command> in the current folder with SLURM_CONF
# set once the node is idle, then stops every daemon it started by its process id. Exit status
# 77 when a daemon did not start (its message names the package), else the command's.
# Usage: slurm_cluster.sh <folder> <command>
set -uo pipefail
dir=$1
command=$2
mkdir -p "$dir/state" "$dir/spool" "$dir/munge"
chmod 700 "$dir/munge"
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
}
trap stop_all EXIT
logs() { tail -n 20 "$dir"/*.log "$dir"/*.out >&2; }

# Two free TCP ports on the loopback for slurmctld and slurmd.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
ctld_port=$(free_port)
slurmd_port=$(free_port)
while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port=$(free_port); done

dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$dir/munge/munge.key"
socket=$dir/munge/munge.socket
/usr/sbin/munged --foreground --force --key-file="$dir/munge/munge.key" --socket="$socket" \
  --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/munged.seed" --log-file="$dir/munged.log" > "$dir/munged.out" 2>&1 &
pids+=($!)

node=tavonode
cat > "$dir/slurm.conf" <<CONF
ClusterName=tavotest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
SlurmUser=$(id -un)
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$node NodeAddr=127.0.0.1 NodeHostname=$(hostname) CPUs=$(getconf _NPROCESSORS_ONLN) State=UNKNOWN
PartitionName=tavo Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$dir/slurm.conf

for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || { logs; echo "munged did not start (Debian: munge)" >&2; exit 77; }
/usr/sbin/slurmctld -D -i -f "$SLURM_CONF" > "$dir/slurmctld.out" 2>&1 &
pids+=($!)
/usr/sbin/slurmd -D -N "$node" -f "$SLURM_CONF" > "$dir/slurmd.out" 2>&1 &
pids+=($!)

state=
for _ in $(seq 600); do
  state=$(sinfo -h -n "$node" -o %T 2> /dev/null)
  [ "$state" = idle ] && break
  sleep 0.1
done
[ "$state" = idle ] || {
  logs
  echo "slurmctld and slurmd did not bring the node up, state '$state' (Debian: slurm-wlm)" >&2
  exit 77
}

bash -c "$command"
status=$?
[ "$status" -eq 0 ] || logs
exit "$status"
